#include "shells/win32/end_request.h"

#include <utility>

namespace orv {

EndRequest::EndRequest(std::function<void()> onEnd) : m_onEnd(std::move(onEnd)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = instance;
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = kEndRequestClass;
    RegisterClassExW(&wc);  // fails harmlessly when a second request window registers it again
    // Without it the copy still runs; the installer then replaces the file at
    // the next restart.
    m_window = CreateWindowExW(0, kEndRequestClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
}

EndRequest::~EndRequest() {
    if (m_window) DestroyWindow(m_window);
}

LRESULT CALLBACK EndRequest::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<EndRequest*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<EndRequest*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_CLOSE) {
        if (self && self->m_onEnd) self->m_onEnd();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace orv
