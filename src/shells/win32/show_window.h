#pragma once

#include "shells/win32/windows_api.h"

#include <functional>
#include <memory>
#include <vector>

#include "display/raster/band_pool.h"
#include "shells/win32/gdi_text_renderer.h"
#include "shells/win32/win32_host.h"
#include "show/settings_source.h"
#include "show/show_state.h"
#include "show/single_copy_lock.h"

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
class Form1 {
public:
    // previewParent: the preview's parent window; null for the show. The
    // lock, if any, is released just before the program ends.
    Form1(const SettingsSource& settings, HWND previewParent, SingleCopyLock* lock);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // The load handler: shows the window, seeds the random source, creates the
    // display objects and runs the show. Never returns.
    [[noreturn]] void Load();

    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindows();
    void Click();
    void Unload();
    void WatchParent();

    HWND m_previewParent;
    HWND m_window = nullptr;
    std::vector<HWND> m_covers;
    Win32Host m_host;
    GdiTextRenderer m_text;
    std::unique_ptr<BandPool> m_bands;  // outlives the display objects in m_show
    ShowState m_show;
};

}  // namespace orv
