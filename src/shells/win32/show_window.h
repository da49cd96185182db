#pragma once

#include "shells/win32/windows_api.h"

#include <functional>
#include <memory>
#include <vector>

#include "display/band_pool.h"
#include "display/direct_draw.h"
#include "display/surface.h"
#include "shells/win32/gdi_text_renderer.h"
#include "shells/win32/win32_host.h"
#include "show/settings_source.h"
#include "show/show_state.h"

namespace orv {

// The show window Form1: a top-most tool window without a border over the
// primary monitor, in device pixels, black, not in the task bar, every other
// monitor covered by a black window. It handles load, click and unload; keys
// and mouse movement do nothing. The primary surface is its picture, put on
// the screen after every blit.
//
// As the preview it is instead a child of the Screen Saver settings' little
// monitor, drawn at that window's client size and stretched to follow it; it
// ends when that window goes, and a click does nothing.
class Form1 : public SurfaceObserver, public DisplayModeSource {
public:
    // previewParent: the preview's parent window; null for the show.
    Form1(const SettingsSource& settings, HWND previewParent, std::function<void()> beforeEnd);
    ~Form1() override;

    // The load handler: shows the window, seeds the random source, creates the
    // display objects and runs the show. Never returns.
    [[noreturn]] void Load();

    void SurfaceChanged() override { Present(nullptr); }
    int DisplayWidth() const override;
    int DisplayHeight() const override;

    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindows();
    void Present(HDC dc);
    void Click();
    void Unload();
    void WatchParent();

    HWND m_previewParent;
    SIZE m_previewSize{};
    HWND m_window = nullptr;
    std::vector<HWND> m_covers;
    Win32Host m_host;
    GdiTextRenderer m_text;
    std::unique_ptr<BandPool> m_bands;  // outlives the display objects in m_show
    ShowState m_show;
};

}  // namespace orv
