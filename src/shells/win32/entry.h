#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

enum class LaunchMode { Show, Preview, Options };

// What the host asked for: the mode, for the preview the window handle after
// "/p", for the dialog the one after "/c" (0 when there is none or it is not
// a number).
struct Launch {
    LaunchMode mode = LaunchMode::Options;
    uintptr_t previewParent = 0;
    uintptr_t dialogOwner = 0;
};

// The argument text of a command line as Windows hands it over: everything
// after the program's own path (quoted or not) and the blanks after it.
std::wstring_view ArgumentText(std::wstring_view commandLine);

// The first two characters of the argument text, upper-cased, decide:
// "/S" the show, "/P" the preview, anything else the options dialog (the
// host's "/c", "/c:HWND" and "/c HWND" included). The handle follows as
// "/p HWND" or "/p:HWND", "/c HWND" or "/c:HWND", in decimal: the window the
// preview draws into, the one that owns the dialog.
Launch LaunchOf(std::wstring_view argumentText);

}  // namespace orv
