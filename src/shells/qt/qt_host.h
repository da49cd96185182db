#pragma once

#include <functional>

#include <QElapsedTimer>

#include "show/host.h"

class QWindow;

namespace orv {

// The show's host services on Qt: a monotonic millisecond counter cut to 32
// bits (so it wraps like the original's), sleeping, an emulated cursor display
// counter shown as a blank override cursor, and event dispatch.
class QtHost : public Host {
public:
    // beforeEnd runs just before the process ends (it releases the instance lock).
    QtHost(QWindow& window, std::function<void()> beforeEnd);

    int32_t GetTickCount() override;
    void Sleep(int milliseconds) override;
    int ShowCursor(bool show) override;
    void SetWindowTopmost() override;
    void HideWindow() override;
    void DispatchMessages() override;

protected:
    void DoEndProgram(int status) override;

private:
    QWindow& m_window;
    std::function<void()> m_beforeEnd;
    int m_cursorCounter = 0;
    bool m_cursorBlanked = false;
};

}  // namespace orv
