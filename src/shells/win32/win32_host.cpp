/*
 * Carries out the show's requests to Windows: pumping messages, cursor and window state, display
 * size, and putting the primary surface on the screen. Present sends just the changed boxes when
 * window and surface match in size, and otherwise falls back to PresentTo, which draws the whole
 * picture and also serves painting. A preview size set beforehand switches the cursor, topmost and
 * size calls to their preview behaviour.
 */
#include "shells/win32/win32_host.h"

#include <cstdio>

#include "display/api/surface.h"
#include "display/present/screen_pages.h"

namespace orv {

// Returns the counter after the change, as the system call does: in a fresh preview, hiding gives
// -1 and showing again gives 0.
int Win32Host::ShowCursor(bool show) {
    if (!Preview()) return ::ShowCursor(show ? TRUE : FALSE);
    return m_cursorCounter += show ? 1 : -1;
}

void Win32Host::SetWindowTopmost() {
    if (!m_window || Preview()) return;
    SetWindowPos(m_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32Host::HideWindow() {
    if (m_window) ShowWindow(m_window, SW_HIDE);
}

// Empties the queue without waiting, for all windows of this thread. The hook runs after the loop,
// so it is called even when no message was pending.
void Win32Host::DispatchMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) EndProgram(static_cast<int>(msg.wParam));
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (m_everyDispatch) m_everyDispatch();
}

int Win32Host::DisplayWidth() const { return Preview() ? m_previewSize.cx : GetSystemMetrics(SM_CXSCREEN); }

int Win32Host::DisplayHeight() const { return Preview() ? m_previewSize.cy : GetSystemMetrics(SM_CYSCREEN); }

void Win32Host::Present(Surface& primary) {
    RECT client{};
    if (!m_window || !primary.TileSkipping() || !GetClientRect(m_window, &client) || client.right != primary.Width() ||
        client.bottom != primary.Height()) {
        primary.Tiles().ClearChanged();
        PresentTo(nullptr, primary);
        return;
    }
    // The boxes must be taken before ClearChanged wipes the marks they are built from.
    const std::vector<Rect> boxes = ChangedBoxes(primary.Tiles(), primary.Tiles());
    primary.Tiles().ClearChanged();
    if (boxes.empty()) return;
    HDC dc = GetDC(m_window);
    if (!dc) return;
    for (const Rect& b : boxes) {
        // The box's rows alone, as a top-down bitmap as wide as the surface.
        const int rows = b.bottom - b.top;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = primary.Width();
        bi.bmiHeader.biHeight = -rows;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        // The bitmap starts at the box's first row, so the source y is 0 while the source x stays
        // b.left. A box from (64, 32) to (128, 64) passes Row(32) as 32 rows and copies 64 columns
        // from x 64. This relies on the surface's rows lying one after another without padding.
        SetDIBitsToDevice(dc, b.left, b.top, static_cast<DWORD>(b.right - b.left), static_cast<DWORD>(rows), b.left, 0,
                          0, static_cast<UINT>(rows), primary.Row(b.top), &bi, DIB_RGB_COLORS);
    }
    ReleaseDC(m_window, dc);
}

void Win32Host::PresentTo(HDC given, const Surface& primary) {
    if (!m_window) return;
    // A given context belongs to the caller, such as the one from BeginPaint; just the one fetched
    // here is released below.
    HDC dc = given ? given : GetDC(m_window);
    if (!dc) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = primary.Width();
    bi.bmiHeader.biHeight = -primary.Height();  // top row first, as the surface keeps them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    RECT client{};
    GetClientRect(m_window, &client);
    if (client.right == primary.Width() && client.bottom == primary.Height()) {
        // The surface's XRGB words are a 32-bit DIB's own layout: drawn as they are.
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(primary.Width()), static_cast<DWORD>(primary.Height()), 0, 0, 0,
                          static_cast<UINT>(primary.Height()), primary.Pixels(), &bi, DIB_RGB_COLORS);
    } else {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, primary.Width(), primary.Height(), primary.Pixels(),
                      &bi, DIB_RGB_COLORS, SRCCOPY);
    }
    if (!given) ReleaseDC(m_window, dc);
}

// ExitProcess does not unwind the stack, so the lock is released and the C streams are flushed by
// hand first.
void Win32Host::DoEndProgram(int status) {
    if (m_lock) m_lock->Release();
    std::fflush(nullptr);
    // Ends at once from inside the dispatch point: no frame is finished.
    ExitProcess(static_cast<UINT>(status));
}

}  // namespace orv
