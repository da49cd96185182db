// Stands in for the Screen Saver settings' little monitor: a window of its
// own, the saver started with "/p HWND" to draw into it, the window resized,
// then destroyed. Checks that the saver's child window fills the window and
// keeps running in it, follows its size, and ends within a second of its end;
// with --pixels also that its pictures reach the screen there (Wine shows
// nothing that another process draws into a child window, Windows does).
// With --hold it keeps the preview running instead, as the settings do while
// the user looks at it, until the saver ends (an installer may end it), and
// ends with the saver's status.
//   preview_parent.exe PATH\orvandel.scr [--pixels | --hold]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Handles the messages waiting for this thread.
void Drain() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Handles this thread's messages for ms milliseconds, as the settings window does.
void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    for (DWORD now = GetTickCount(); static_cast<int>(end - now) > 0; now = GetTickCount()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        Drain();
    }
}

// The parent's own colour, which no pixel of the preview has.
constexpr COLORREF kParentColour = RGB(255, 0, 255);

struct Pixels {
    int parent = 0;  // of the parent's own colour: the preview does not cover them
    int lit = 0;     // neither black nor the parent's colour: drawn by the show
};

// The window's client area as the screen shows it.
Pixels Count(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int w = r.right, h = r.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    Pixels count;
    for (int i = 0; i < w * h; ++i) {
        const DWORD p = static_cast<const DWORD*>(bits)[i] & 0xFFFFFF;
        count.parent += p == 0xFF00FF;
        count.lit += p != 0 && p != 0xFF00FF;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}

bool ClientSizeIs(HWND window, int w, int h) {
    RECT r{};
    return GetClientRect(window, &r) && r.right == w && r.bottom == h;
}

int Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring option = argc == 3 ? argv[2] : L"";
    if (argc < 2 || argc > 3 || (argc == 3 && option != L"--pixels" && option != L"--hold"))
        return Fail("usage: preview_parent.exe PATH\\orvandel.scr [--pixels | --hold]");
    const bool pixels = option == L"--pixels";
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"OrvandelTestPreviewParent";
    wc.hbrBackground = CreateSolidBrush(kParentColour);
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(0, wc.lpszClassName, L"Preview parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100,
                                  100, 320, 240, nullptr, nullptr, wc.hInstance, nullptr);
    if (!parent) return Fail("no parent window");
    Pump(300);
    if (pixels && Count(parent).parent != 320 * 240) return Fail("the parent's colour cannot be read back");

    std::wstring command =
        L"\"" + std::wstring(argv[1]) + L"\" /p " + std::to_wstring(reinterpret_cast<uintptr_t>(parent));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return Fail("the saver cannot be started");

    Pump(3000);
    HWND child = FindWindowExW(parent, nullptr, L"OrvandelForm1", nullptr);
    if (!child) return Fail("no preview window in the parent");
    if (!ClientSizeIs(child, 320, 240)) return Fail("the preview does not fill the parent");
    if (!IsWindowVisible(child)) return Fail("the preview window is hidden");
    DWORD running = 0;
    if (!GetExitCodeProcess(pi.hProcess, &running) || running != STILL_ACTIVE) return Fail("the saver has ended");
    if (option == L"--hold") {
        std::printf("holding the preview\n");
        std::fflush(stdout);
        while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Drain();
        DWORD status = 99;
        GetExitCodeProcess(pi.hProcess, &status);
        std::printf("the preview ended, status %lu\n", static_cast<unsigned long>(status));
        return static_cast<int>(status);
    }
    if (pixels) {
        const Pixels seen = Count(parent);
        std::printf("preview: %d pixels drawn, %d of the parent's colour\n", seen.lit, seen.parent);
        if (seen.parent != 0) return Fail("the preview does not cover the parent");
        if (seen.lit < 100) return Fail("the preview draws nothing");
    }

    SetWindowPos(parent, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump(1500);
    if (!ClientSizeIs(child, 400, 300)) return Fail("the preview does not follow the parent's size");

    DestroyWindow(parent);
    const DWORD destroyed = GetTickCount();
    if (WaitForSingleObject(pi.hProcess, 1000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 9);
        return Fail("the saver did not end within 1 s of the parent's end");
    }
    DWORD status = 99;
    GetExitCodeProcess(pi.hProcess, &status);
    std::printf("the saver ended %lu ms after the parent, status %lu\n",
                static_cast<unsigned long>(GetTickCount() - destroyed), static_cast<unsigned long>(status));
    if (status != 0) return Fail("the saver ended with a failure");
    std::printf("PASS\n");
    return 0;
}
