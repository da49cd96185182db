#include "shells/win32/entry.h"

#include <cwctype>

namespace orv {

namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// A window handle in decimal, as the Screen Saver settings pass it; nothing
// else may follow but blanks.
uintptr_t HandleOf(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && Blank(text[i])) ++i;
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        const auto digit = static_cast<uint64_t>(text[i] - L'0');
        // Tested before multiplying, so the next line cannot overflow: with 32-bit pointers,
        // 429496729 may still take a 5 but not a 6.
        if (value > (UINTPTR_MAX - digit) / 10) return 0;  // no handle is that large
        value = value * 10 + digit;
    }
    while (i < text.size() && Blank(text[i])) ++i;
    return digits > 0 && i == text.size() ? static_cast<uintptr_t>(value) : 0;
}

// The handle after a two-character switch, with or without a colon.
uintptr_t HandleAfterSwitch(std::wstring_view argumentText) {
    std::wstring_view rest = argumentText.substr(2);
    if (!rest.empty() && rest[0] == L':') rest.remove_prefix(1);
    return HandleOf(rest);
}

}  // namespace

std::wstring_view ArgumentText(std::wstring_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        i = commandLine.find(L'"', 1);
        // A quote that is not closed makes the whole line the path and leaves no arguments.
        i = i == std::wstring_view::npos ? commandLine.size() : i + 1;
    } else {
        while (i < commandLine.size() && !Blank(commandLine[i])) ++i;
    }
    while (i < commandLine.size() && Blank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

Launch LaunchOf(std::wstring_view argumentText) {
    std::wstring sw(argumentText.substr(0, 2));
    for (wchar_t& c : sw) c = static_cast<wchar_t>(std::towupper(c));
    Launch launch;
    if (sw == L"/S") {
        launch.mode = LaunchMode::Show;
    } else if (sw == L"/P") {
        launch.mode = LaunchMode::Preview;
        launch.previewParent = HandleAfterSwitch(argumentText);
    } else if (sw == L"/C") {
        launch.dialogOwner = HandleAfterSwitch(argumentText);
    }
    return launch;
}

}  // namespace orv
