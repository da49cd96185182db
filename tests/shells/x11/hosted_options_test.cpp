/*
 * Pins down how the command line and the value of XSCREENSAVER_WINDOW become a hosted run.
 * SelectsHostedMode only decides whether the arguments belong to this mode; ParseHostedOptions
 * then yields either options (window, settings, fps, help, version) or an error text with a
 * status. Status 1 stands for a window id that is no number, status 2 for a command line used
 * wrongly. The tests hand the environment's value in as a parameter, null meaning unset, so they
 * do not depend on the environment they run in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/x11/hosted_options.h"

namespace orv {
namespace {

using Args = std::vector<std::string>;
using Source = WindowChoice::Source;

// One known option or a non-empty environment value is enough, and neither has to make a usable
// command line: -mono alone selects this mode, though ParseHostedOptions then refuses it for want
// of a window. The slash switches, -s, a bare -- and three dashes do not select it. With a window
// in the environment even /S does.
TEST(HostedOptions, WhatSelectsTheHostedSaver) {
    const struct {
        Args args;
        const char* env;
        bool hosted;
    } cases[] = {
        {{}, nullptr, false},
        {{"/S"}, nullptr, false},
        {{"/c:1234"}, nullptr, false},
        {{"/p", "1234"}, nullptr, false},
        {{"-s"}, nullptr, false},
        {{"---root"}, nullptr, false},
        {{"--"}, nullptr, false},
        {{}, "", false},
        {{}, "0x600008", true},
        {{"/S"}, "6291457", true},
        {{"-root"}, nullptr, true},
        {{"--root"}, nullptr, true},
        {{"-window-id", "5"}, nullptr, true},
        {{"--window-id=0x5"}, nullptr, true},
        {{"--help"}, nullptr, true},
        {{"-fps"}, nullptr, true},
        {{"-mono"}, nullptr, true},
        {{"--launch-interval", "5"}, nullptr, true},
        {{"--no-glow"}, nullptr, true},
    };
    // The arguments are joined into one line only to name the failing case.
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(SelectsHostedMode(c.args, c.env), c.hosted) << line << "env " << (c.env ? c.env : "unset");
    }
}

// The last --window-id wins over the environment, and the environment over the root. A plain
// --root therefore does not force the root window: with 0x600008 in the environment the show goes
// there. Ids are decimal, or hexadecimal after 0x or 0X, up to 4294967295, the largest 32-bit
// value.
TEST(HostedOptions, WindowIsTheOptionThenTheEnvironmentThenTheRoot) {
    const struct {
        Args args;
        const char* env;
        Source source;
        uint32_t id;
    } cases[] = {
        {{"--root"}, nullptr, Source::Root, 0},
        {{"-root"}, "", Source::Root, 0},
        {{"--root"}, "0x600008", Source::Environment, 0x600008},
        {{"-root"}, "6291457", Source::Environment, 6291457},  // XSecureLock's decimal
        {{"-root"}, "0X60000E", Source::Environment, 0x60000E},
        {{}, "0x10", Source::Environment, 0x10},                                        // a host that passes no --root
        {{"--root", "--window-id", "0x400D5F"}, "0x600008", Source::Option, 0x400D5F},  // the preview
        {{"--window-id", "123"}, "not-a-number", Source::Option, 123},                  // the environment is not read
        {{"-window-id=0x1f"}, nullptr, Source::Option, 0x1F},
        {{"--window-id", "017"}, nullptr, Source::Option, 17},  // decimal, not octal
        {{"--window-id", "4294967295"}, nullptr, Source::Option, 4294967295u},
        {{"--window-id", "1", "--window-id", "2"}, nullptr, Source::Option, 2},
    };
    for (const auto& c : cases) {
        const HostedParse p = ParseHostedOptions(c.args, c.env);
        // The assertion has to stop the test here, because the lines below read through p.options.
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->window.source, c.source) << c.args.size();
        EXPECT_EQ(p.options->window.id, c.id);
    }
}

// The whole text must be a number from 1 to 4294967295: no sign, no blanks, nothing after the
// digits. 4294967296 is one too many for 32 bits and must fail instead of wrapping to 0, and 0
// itself is no window in X11.
TEST(HostedOptions, AWindowIdThatIsNoNumberIsStatusOne) {
    for (const char* bad : {"abc", "", "0x", "0x-1", "-5", "+5", "12abc", "0", "0x0", "4294967296", "0x100000000",
                            " 12", "12 ", "0x12g", "1e3", "0b101"}) {
        // The same bad text goes in by both ways, and the error has to tell them apart: through
        // the environment it names the variable, so that a user who typed no id knows where it
        // came from.
        const HostedParse viaOption = ParseHostedOptions({"--window-id", bad}, nullptr);
        EXPECT_FALSE(viaOption.options) << bad;
        EXPECT_EQ(viaOption.status, 1) << bad;
        EXPECT_NE(viaOption.error.find("not a window id"), std::string::npos) << viaOption.error;
        if (*bad == '\0') continue;  // an empty XSCREENSAVER_WINDOW counts as unset
        const HostedParse viaEnvironment = ParseHostedOptions({"--root"}, bad);
        EXPECT_FALSE(viaEnvironment.options) << bad;
        EXPECT_EQ(viaEnvironment.status, 1) << bad;
        EXPECT_NE(viaEnvironment.error.find("XSCREENSAVER_WINDOW"), std::string::npos) << viaEnvironment.error;
    }
}

// A missing value is status 2, unlike a value that is present but no number, which is status 1.
TEST(HostedOptions, WindowIdWithoutAValueIsACommandLineError) {
    const HostedParse p = ParseHostedOptions({"--root", "--window-id"}, nullptr);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.status, 2);
}

// These options leave no trace in the result. -visual and -nice take a value, as the next argument
// or after an equals sign, and that value may begin with a dash: the -5 after --nice is its value,
// not an unknown option. -window takes none and leaves the source at the root.
TEST(HostedOptions, HostOptionsAreAcceptedAndIgnored) {
    const HostedParse p = ParseHostedOptions({"-root", "-mono", "-install", "-noinstall", "-visual", "default",
                                              "-window", "-nice", "10", "--visual=0x21", "--nice", "-5"},
                                             nullptr);
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->settings.empty());
    EXPECT_FALSE(p.options->fps);
    EXPECT_EQ(p.options->window.source, Source::Root);
}

// Ignored options are still checked for their form: -visual and -nice need a value, -mono and
// --window refuse one.
TEST(HostedOptions, BadUseOfHostOptionsIsStatusTwo) {
    for (const Args& args : {Args{"--root", "-visual"}, Args{"--root", "-nice"}, Args{"--root", "-mono=1"},
                             Args{"--root", "--window=0"}}) {
        const HostedParse p = ParseHostedOptions(args, nullptr);
        EXPECT_FALSE(p.options) << args.back();
        EXPECT_EQ(p.status, 2) << args.back();
    }
}

// A number setting: its option name without dashes, the key it is stored under, and the lowest and
// highest value allowed, both included.
struct Range {
    const char* option;
    const char* key;
    int low, high;
};
// The tests of accepted values, of refused values and of the help text share this table, so a
// changed limit is changed here once for all three.
constexpr Range kRanges[] = {
    {"launch-interval", "O1", 5, 100},
    {"camera-rest", "O2", 10, 500},
    {"afterimage", "O3", 1, 16},
};

// Each range is tried at both ends and in the middle, for launch-interval 5, 52 and 100, with one
// dash and two, and with the value as its own argument or after an equals sign. That makes 12
// command lines for each option.
TEST(HostedOptions, NumberSettingsTakeTheDialogsRange) {
    for (const Range& r : kRanges) {
        for (int v : {r.low, (r.low + r.high) / 2, r.high}) {
            for (const char* dashes : {"-", "--"}) {
                const std::string value = std::to_string(v);
                for (const Args& args : {Args{"--root", std::string(dashes) + r.option, value},
                                         Args{"--root", std::string(dashes) + r.option + "=" + value}}) {
                    const HostedParse p = ParseHostedOptions(args, nullptr);
                    ASSERT_TRUE(p.options) << p.error;
                    // The size is asserted before settings[0] is read, and also shows that one
                    // option adds one entry and no defaults.
                    ASSERT_EQ(p.options->settings.size(), 1u);
                    EXPECT_EQ(p.options->settings[0].first, r.key);
                    EXPECT_EQ(p.options->settings[0].second, value);
                }
            }
        }
    }
}

// Two different complaints share status 2. A whole number outside the limits is out of range, even
// -1 or one with twenty digits that no 64-bit integer holds; text of any other form, such as +20,
// 5.5 or nothing, is not a whole number.
TEST(HostedOptions, NumberSettingsOutOfRangeOrNoNumberAreStatusTwo) {
    for (const Range& r : kRanges) {
        const std::string name = std::string("--") + r.option;
        // The first two values lie just outside the limits: for afterimage, with 1 to 16, they are
        // 0 and 17.
        const struct {
            std::string value;
            const char* says;
        } cases[] = {
            {std::to_string(r.low - 1), "out of range"},
            {std::to_string(r.high + 1), "out of range"},
            {"-1", "out of range"},
            {"99999999999999999999", "out of range"},
            {"abc", "not a whole number"},
            {"5.5", "not a whole number"},
            {"+20", "not a whole number"},
            {" 20", "not a whole number"},
            {"", "not a whole number"},
        };
        for (const auto& c : cases) {
            const HostedParse p = ParseHostedOptions({"--root", name, c.value}, nullptr);
            EXPECT_FALSE(p.options) << name << " " << c.value;
            EXPECT_EQ(p.status, 2) << name << " " << c.value;
            EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
            // The message has to name the option too, since a command line can hold several
            // numbers.
            EXPECT_NE(p.error.find(name), std::string::npos) << p.error;
        }
        // With the value left out altogether the message gives the limits instead, for camera-rest
        // "10 to 500".
        const HostedParse missing = ParseHostedOptions({"--root", name}, nullptr);
        EXPECT_EQ(missing.status, 2);
        EXPECT_NE(missing.error.find(std::to_string(r.low) + " to " + std::to_string(r.high)), std::string::npos)
            << missing.error;
    }
}

// A switch and its no- form write the same key, with 1 or 0 as the value.
TEST(HostedOptions, SwitchSettingsSetZeroOrOne) {
    const struct {
        const char* option;
        const char* key;
        const char* value;
    } cases[] = {
        {"tails", "C1", "1"},      {"no-tails", "C1", "0"}, {"flashes", "C2", "1"},
        {"no-flashes", "C2", "0"}, {"glow", "C3", "1"},     {"no-glow", "C3", "0"},
    };
    for (const auto& c : cases) {
        for (const char* dashes : {"-", "--"}) {
            const HostedParse p = ParseHostedOptions({"-root", std::string(dashes) + c.option}, nullptr);
            ASSERT_TRUE(p.options) << p.error;
            ASSERT_EQ(p.options->settings.size(), 1u);
            EXPECT_EQ(p.options->settings[0].first, c.key);
            EXPECT_EQ(p.options->settings[0].second, c.value);
        }
        // A switch takes no value, not even the 1 it would store.
        const HostedParse withValue = ParseHostedOptions({"-root", std::string("--") + c.option + "=1"}, nullptr);
        EXPECT_EQ(withValue.status, 2) << c.option;
    }
}

// Repeated options are neither merged nor sorted: both values of O3 stay, 3 before 9, with the
// first C1 between them. Whoever applies the list in order ends with the later value.
TEST(HostedOptions, SettingsKeepTheirOrder) {
    const HostedParse p =
        ParseHostedOptions({"--root", "--afterimage", "3", "--no-tails", "--afterimage", "9", "--tails"}, nullptr);
    ASSERT_TRUE(p.options);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"O3", "3"}, {"C1", "0"}, {"O3", "9"}, {"C1", "1"}};
    EXPECT_EQ(p.options->settings, expected);
}

TEST(HostedOptions, NoStoredSettingsPutsEveryDefaultBeforeTheOptionsGiven) {
    // These values and their order are compared literally, so a new default or a new setting has
    // to be entered here as well.
    const std::vector<std::pair<std::string, std::string>> defaults = {{"O1", "20"}, {"O2", "50"}, {"O3", "6"},
                                                                       {"C1", "1"},  {"C2", "1"},  {"C3", "1"}};
    auto expected = defaults;
    // The defaults are not replaced but followed: the list has eight entries, with O1 first as 20
    // and later as 80.
    expected.insert(expected.end(), {{"O1", "80"}, {"C1", "0"}});
    // Wherever it stands, the options given come after the defaults and win.
    for (const Args& args : {Args{"--root", "--no-stored-settings", "--launch-interval", "80", "--no-tails"},
                             Args{"--root", "--launch-interval", "80", "--no-tails", "-no-stored-settings"}}) {
        const HostedParse p = ParseHostedOptions(args, nullptr);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->settings, expected) << args.back();
    }
    EXPECT_EQ(ParseHostedOptions({"--root", "--no-stored-settings"}, nullptr).options->settings, defaults);
    // Without the switch no defaults are added, and the list holds just the option given.
    EXPECT_TRUE(ParseHostedOptions({"--root", "--launch-interval", "80"}, nullptr).options->settings.size() == 1);
    EXPECT_FALSE(ParseHostedOptions({"--root", "--no-stored-settings=1"}, nullptr).options);
    EXPECT_TRUE(SelectsHostedMode({"--no-stored-settings"}, nullptr));
}

// Help and version need no window and do not look at the environment: they succeed without --root
// and with an id that would otherwise end in status 1.
TEST(HostedOptions, FpsAndHelp) {
    for (const char* fps : {"-fps", "--fps"}) {
        const HostedParse p = ParseHostedOptions({"--root", fps}, nullptr);
        ASSERT_TRUE(p.options);
        EXPECT_TRUE(p.options->fps);
    }
    // The last case matters most: --fps without a window is an error by itself, but not next to
    // --help.
    for (const Args& args : {Args{"--help"}, Args{"-help"}, Args{"--root", "--help"}, Args{"--fps", "--help"}}) {
        const HostedParse p = ParseHostedOptions(args, "bad id");
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_TRUE(p.options->help);
    }
    for (const Args& args : {Args{"--version"}, Args{"-version"}, Args{"--root", "--version"}}) {
        EXPECT_TRUE(SelectsHostedMode(args, nullptr));
        const HostedParse p = ParseHostedOptions(args, "bad id");
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_TRUE(p.options->version);
    }
    EXPECT_FALSE(ParseHostedOptions({"--version=1"}, nullptr).options);
    // Finding the text at position 0 makes this a test of the prefix; what follows the name is
    // left open.
    EXPECT_EQ(HostedVersion().rfind("orvandel ", 0), 0u);
}

// The wording separates three mistakes: a dashed name that is not known, something that is no
// option at all, such as /S or three dashes, and good options with no window to draw on. --root=1
// counts as an unknown option, because --root takes no value.
TEST(HostedOptions, UnknownArgumentsAndOptionsWithoutAWindowAreStatusTwo) {
    const struct {
        Args args;
        const char* says;
    } cases[] = {
        {{"--root", "--bogus"}, "unknown option"},
        {{"--root", "/S"}, "unknown argument"},
        {{"--root", "--root=1"}, "unknown option"},
        {{"--root", "---fps"}, "unknown argument"},
        {{"--fps"}, "add --root"},
        {{"--afterimage", "3"}, "add --root"},
        {{"-mono"}, "add --root"},
    };
    for (const auto& c : cases) {
        const HostedParse p = ParseHostedOptions(c.args, nullptr);
        EXPECT_FALSE(p.options) << c.args.back();
        EXPECT_EQ(p.status, 2) << c.args.back();
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    }
}

// Ties the help text to the parser's options, so that one dropped from the help shows up here. A
// new option has to be added to this list by hand.
TEST(HostedOptions, HelpNamesEveryOption) {
    const std::string usage = HostedUsage();
    for (const char* o : {"--root", "--window-id", "--launch-interval N", "--camera-rest N", "--afterimage N",
                          "--tails", "--no-tails", "--flashes", "--no-flashes", "--glow", "--no-glow", "--fps",
                          "--no-stored-settings", "--version",
                          "--help", "-mono", "-install", "-noinstall", "-window", "-visual V", "-nice N"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
    // The upper limits come from the shared table, so the help must follow when a range changes.
    for (const Range& r : kRanges) EXPECT_NE(usage.find(std::to_string(r.high)), std::string::npos) << r.option;
    EXPECT_NE(usage.find("wider or taller than 16384 pixels"), std::string::npos);
}

}  // namespace
}  // namespace orv
