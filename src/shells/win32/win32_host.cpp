#include "shells/win32/win32_host.h"

#include <cstdio>

namespace orv {

int Win32Host::ShowCursor(bool show) {
    if (m_realCursor) return ::ShowCursor(show ? TRUE : FALSE);
    return m_cursorCounter += show ? 1 : -1;
}

void Win32Host::SetWindowTopmost() {
    if (!m_window || (GetWindowLongW(m_window, GWL_STYLE) & WS_CHILD)) return;
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32Host::HideWindow() {
    if (m_window) ShowWindow(m_window, SW_HIDE);
}

void Win32Host::DispatchMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) EndProgram(static_cast<int>(msg.wParam));
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (m_everyDispatch) m_everyDispatch();
}

void Win32Host::DoEndProgram(int status) {
    if (m_beforeEnd) m_beforeEnd();
    std::fflush(nullptr);
    // Ends at once from inside the dispatch point: no frame is finished.
    ExitProcess(static_cast<UINT>(status));
}

}  // namespace orv
