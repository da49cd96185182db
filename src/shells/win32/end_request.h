#pragma once

#include "shells/win32/windows_api.h"

#include <functional>

namespace orv {

// The class of the window by which the installer and the uninstaller ask a
// running copy to end: they find every copy's window with
// FindWindowEx(HWND_MESSAGE, ..., kEndRequestClass, ...), send it WM_CLOSE and
// wait for its process, so that no copy keeps orvandel.scr in use while they
// replace or delete it. installer/orvandel.nsi names the same class.
inline constexpr wchar_t kEndRequestClass[] = L"OrvandelEndRequest";

// A running copy's message-only window of that class: WM_CLOSE to it runs
// onEnd, which ends the copy as its own way out does (the show's unload, the
// dialog's cancel). Its messages come with the thread's others, at the show's
// dispatch points or in the dialog's loop.
class EndRequest {
public:
    explicit EndRequest(std::function<void()> onEnd);
    ~EndRequest();
    EndRequest(const EndRequest&) = delete;
    EndRequest& operator=(const EndRequest&) = delete;

    HWND Window() const { return m_window; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> m_onEnd;
    HWND m_window = nullptr;
};

}  // namespace orv
