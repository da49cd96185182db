#pragma once

#include <QBackingStore>

#include "show/host.h"
#include "show/single_copy_lock.h"

class QWindow;

namespace orv {

// The host seam on Qt, for the show window: a monotonic millisecond counter
// cut to 32 bits (so it wraps every 49.7 days), sleeping for the pacing, an
// emulated cursor display counter shown as a blank override cursor, event
// dispatch, the primary screen's size in device pixels, and presenting by
// painting the window's backing store and flushing it at once.
class QtHost : public Host {
public:
    // The lock is released just before the process ends.
    QtHost(QWindow& window, SingleCopyLock& lock);

    int32_t GetTickCount() override;
    void PaceFrame() override;
    void Sleep(int milliseconds) override;
    void DispatchMessages() override;
    int ShowCursor(bool show) override;
    void SetWindowTopmost() override;
    void HideWindow() override;
    void Present(const Surface& primary) override;
    int DisplayWidth() const override;
    int DisplayHeight() const override;

    // Paints the window black, as it is before the first frame.
    void PresentBlack();
    // The whole of the primary surface, not only its changed tiles: after an
    // expose.
    void PresentWhole(const Surface& primary);

protected:
    void DoEndProgram(int status) override;

private:
    void Paint(const Surface* primary, bool whole);

    QWindow& m_window;
    SingleCopyLock& m_lock;
    QBackingStore m_backingStore;
    int m_cursorCounter = 0;
    bool m_cursorBlanked = false;
};

}  // namespace orv
