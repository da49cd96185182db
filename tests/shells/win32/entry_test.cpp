/*
 * Checks the two steps from a Windows command line to a way of starting: ArgumentText drops the
 * program's path, and LaunchOf turns argument text into a mode and at most one window number. Both
 * tests walk a table of cases and print the input of a case that fails.
 */
#include "shells/win32/entry.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A quoted path ends at its closing quote, so the space in "x y.scr" does not split it; a bare
// path ends at the first space or tab. The blanks before the arguments go as well. A quote that
// never closes takes the whole line as the path and leaves no arguments.
TEST(ArgumentText, EverythingAfterTheProgramsPath) {
    struct Case {
        const wchar_t* commandLine;
        const wchar_t* arguments;
    };
    for (const Case c : {Case{L"orvandel.scr /s", L"/s"}, Case{L"\"C:\\Windows\\orvandel.scr\" /c:1234", L"/c:1234"},
                         Case{L"\"C:\\Program Files\\x y.scr\"   /p 42", L"/p 42"}, Case{L"orvandel.scr", L""},
                         Case{L"\"unclosed /s", L""}, Case{L"C:\\ORVAND~1.SCR\t/S", L"/S"}})
        EXPECT_EQ(ArgumentText(c.commandLine), c.arguments) << c.commandLine;
}

// Upper and lower case count alike, and text that is not recognised, even /s after a blank, means
// Options. The number must be whole and fit, or the handle stays 0: 12x is not read as 12. In
// /config 1234 the c is not followed by a colon or blank, so 1234 is no owner.
TEST(LaunchOf, TheHostsSwitches) {
    struct Case {
        const wchar_t* arguments;
        LaunchMode mode;
        uintptr_t parent;
        uintptr_t owner = 0;
    };
    for (const Case c : {
             Case{L"/s", LaunchMode::Show, 0},
             Case{L"/S", LaunchMode::Show, 0},
             Case{L"/s:1234", LaunchMode::Show, 0},
             Case{L"/Saver", LaunchMode::Show, 0},
             Case{L"/p 1234", LaunchMode::Preview, 1234},
             Case{L"/P:1234", LaunchMode::Preview, 1234},
             Case{L"/p  66054 ", LaunchMode::Preview, 66054},
             Case{L"/p", LaunchMode::Preview, 0},
             Case{L"/p abc", LaunchMode::Preview, 0},
             Case{L"/p 12x", LaunchMode::Preview, 0},
             Case{L"/p -5", LaunchMode::Preview, 0},
             Case{L"/p 99999999999999999999999", LaunchMode::Preview, 0},
             Case{L"/c", LaunchMode::Options, 0},
             Case{L"/c:1234", LaunchMode::Options, 0, 1234},
             Case{L"/C 1234", LaunchMode::Options, 0, 1234},
             Case{L"/c:  66054 ", LaunchMode::Options, 0, 66054},
             Case{L"/c:", LaunchMode::Options, 0},
             Case{L"/c:abc", LaunchMode::Options, 0},
             Case{L"/c:12x", LaunchMode::Options, 0},
             Case{L"/c 99999999999999999999999", LaunchMode::Options, 0},
             Case{L"/config 1234", LaunchMode::Options, 0},
             Case{L"", LaunchMode::Options, 0},
             Case{L"/", LaunchMode::Options, 0},
             Case{L" /s", LaunchMode::Options, 0},
             Case{L"-s", LaunchMode::Options, 0},
             Case{L"x 1234", LaunchMode::Options, 0},
         }) {
        const Launch l = LaunchOf(c.arguments);
        EXPECT_EQ(l.mode, c.mode) << c.arguments;
        EXPECT_EQ(l.previewParent, c.parent) << c.arguments;
        EXPECT_EQ(l.dialogOwner, c.owner) << c.arguments;
    }
}

}  // namespace
}  // namespace orv
