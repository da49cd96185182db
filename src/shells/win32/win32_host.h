#pragma once

#include "shells/win32/windows_api.h"

#include <functional>

#include "show/host.h"

namespace orv {

// The show's host services on Win32: the system's tick counter, Sleep, the
// cursor display counter through ShowCursor (in the preview a counter of its
// own, since the cursor there belongs to the Screen Saver settings), the
// topmost window and the message pump.
class Win32Host : public Host {
public:
    // beforeEnd runs just before the process ends (it releases the lock);
    // everyDispatch runs at every dispatch point (the preview watches its
    // parent window there).
    Win32Host(bool realCursor, std::function<void()> beforeEnd, std::function<void()> everyDispatch = {})
        : m_realCursor(realCursor), m_beforeEnd(std::move(beforeEnd)), m_everyDispatch(std::move(everyDispatch)) {}

    void SetWindow(HWND window) { m_window = window; }

    int32_t GetTickCount() override { return static_cast<int32_t>(::GetTickCount()); }
    void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds)); }
    int ShowCursor(bool show) override;
    void SetWindowTopmost() override;
    void HideWindow() override;
    void DispatchMessages() override;

protected:
    void DoEndProgram(int status) override;

private:
    HWND m_window = nullptr;
    bool m_realCursor;
    int m_cursorCounter = 0;
    std::function<void()> m_beforeEnd;
    std::function<void()> m_everyDispatch;
};

}  // namespace orv
