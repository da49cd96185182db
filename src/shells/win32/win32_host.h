#pragma once

#include "shells/win32/windows_api.h"

#include <functional>

#include "show/host.h"
#include "show/single_copy_lock.h"

namespace orv {

// The host seam on Win32, for the show window: the system's tick counter,
// Sleep for the pacing, the cursor display counter through ShowCursor (in the
// preview a counter of its own, since the cursor there belongs to the Screen
// Saver settings), the topmost window, the message pump, the primary
// monitor's size in device pixels (the preview's: its size when it began), and
// presenting the primary surface with one SetDIBitsToDevice, no copy (the
// preview stretches it to the window's size).
class Win32Host : public Host {
public:
    // The lock, if any, is released just before the process ends; everyDispatch
    // runs at every dispatch point (the preview watches its parent there).
    explicit Win32Host(SingleCopyLock* lock, std::function<void()> everyDispatch = {})
        : m_lock(lock), m_everyDispatch(std::move(everyDispatch)) {}

    void SetWindow(HWND window) { m_window = window; }
    // A preview: a fixed display size and a cursor that is not the system's.
    void SetPreviewSize(SIZE size) { m_previewSize = size; }

    int32_t GetTickCount() override { return static_cast<int32_t>(::GetTickCount()); }
    void PaceFrame() override { Sleep(kFramePauseMs); }
    void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds)); }
    void DispatchMessages() override;
    int ShowCursor(bool show) override;
    void SetWindowTopmost() override;
    void HideWindow() override;
    // Only the tiles that changed since the last present, where the window
    // shows the surface one to one.
    void Present(Surface& primary) override;
    int DisplayWidth() const override;
    int DisplayHeight() const override;

    // Draws the surface into dc, or into the window's own when dc is null.
    void PresentTo(HDC dc, const Surface& primary);

protected:
    void DoEndProgram(int status) override;

private:
    bool Preview() const { return m_previewSize.cx > 0; }

    HWND m_window = nullptr;
    SIZE m_previewSize{};
    SingleCopyLock* m_lock;
    std::function<void()> m_everyDispatch;
    int m_cursorCounter = 0;
};

}  // namespace orv
