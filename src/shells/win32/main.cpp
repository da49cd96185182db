// The screen saver's entry: the host's switch, the single running copy, then
// the show, the preview or the options dialog.
#include "shells/win32/windows_api.h"

#include <exception>
#include <functional>

#include "shells/win32/dpi.h"
#include "shells/win32/end_request.h"
#include "shells/win32/entry.h"
#include "shells/win32/instance_lock.h"
#include "shells/win32/options_dialog.h"
#include "shells/win32/registry_store.h"
#include "shells/win32/show_window.h"
#include "shells/win32/wide.h"

namespace {

// Before the show arms its own handler, and in options mode, a failure shows
// one generic error box and ends the program.
int ReportRunTimeError(const char* what) {
    // The show window stays on top of everything and would hide the box.
    for (HWND w = FindWindowW(L"OrvandelForm1", nullptr); w; w = FindWindowW(L"OrvandelForm1", nullptr)) {
        ShowWindow(w, SW_HIDE);
        DestroyWindow(w);
    }
    const std::wstring text = L"A run-time error ended the program.\n\n" + orv::Widen(what);
    MessageBoxW(nullptr, text.c_str(), L"Orvandel", MB_OK | MB_ICONERROR | MB_TOPMOST);
    return 1;
}

// Asked to end by the installer, the show and the preview end as when their
// window is closed.
std::function<void()> Closing(HWND window) {
    return [window] { SendMessageW(window, WM_CLOSE, 0, 0); };
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    orv::BecomeDpiAware();
    const orv::Launch launch = orv::LaunchOf(orv::ArgumentText(GetCommandLineW()));

    // The preview runs beside the settings' own test run of the saver, so it
    // takes no lock.
    static orv::InstanceLock lock;
    if (launch.mode != orv::LaunchMode::Preview && !lock.TryAcquire()) return 0;

    try {
        switch (launch.mode) {
            case orv::LaunchMode::Preview: {
                const HWND parent = reinterpret_cast<HWND>(launch.previewParent);
                // No handle, or none of a window: nothing to draw into.
                if (!parent || !IsWindow(parent)) return 0;
                static orv::RegistryStore settings;
                auto* preview = new orv::Form1(settings, parent, nullptr);
                static orv::EndRequest endRequest(Closing(preview->Window()));
                preview->Load();  // runs the show and ends the program itself
            }
            case orv::LaunchMode::Show: {
                static orv::RegistryStore settings;
                auto* window = new orv::Form1(settings, nullptr, &lock);
                static orv::EndRequest endRequest(Closing(window->Window()));
                window->Load();
            }
            case orv::LaunchMode::Options: {
                // The dialog ends as by cancel: nothing written.
                static orv::EndRequest endRequest([] { PostQuitMessage(0); });
                return orv::RunOptionsDialog(launch.dialogOwner);
            }
        }
    } catch (const std::exception& e) {
        if (launch.mode == orv::LaunchMode::Preview) return 1;  // the settings window has no room for a box
        return ReportRunTimeError(e.what());
    }
    return 0;
}
