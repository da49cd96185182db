/*
 * Makes the process DPI aware and reads a window's DPI, each time trying the newer user32 call
 * first and falling back to one that older systems have.
 */
#include "shells/win32/dpi.h"

namespace orv {

namespace {

template <class F>
F User32(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void BecomeDpiAware() {
    // Looked up at run time: older systems lack the newer calls.
    using SetContext = BOOL(WINAPI*)(HANDLE);
    if (auto set = User32<SetContext>("SetProcessDpiAwarenessContext")) {
        if (set(reinterpret_cast<HANDLE>(-4)) || set(reinterpret_cast<HANDLE>(-3))) return;  // V2, then V1
    }
    SetProcessDPIAware();
}

int DpiOf(HWND window) {
    using GetForWindow = UINT(WINAPI*)(HWND);
    if (auto get = User32<GetForWindow>("GetDpiForWindow")) {
        // Zero means the call failed for this window; the device context is then asked instead.
        if (const UINT dpi = get(window)) return static_cast<int>(dpi);
    }
    HDC dc = GetDC(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(window, dc);
    return dpi > 0 ? dpi : 96;
}

}  // namespace orv
