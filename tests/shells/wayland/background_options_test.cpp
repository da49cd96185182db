/*
 * Checks the command line of the background mode in two stages: SelectsBackgroundMode decides
 * whether the mode is meant, then ParseBackgroundOptions yields either options or an error text
 * with a status. Its second argument is an output name from outside the command line, or null.
 */
#include "shells/wayland/background_options.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using Args = std::vector<std::string>;

// One dash works as well as two, and the option need not come first.
TEST(BackgroundOptions, SelectedByTheOptionAlone) {
    EXPECT_TRUE(SelectsBackgroundMode({"--background"}));
    EXPECT_TRUE(SelectsBackgroundMode({"--fps", "-background"}));
    EXPECT_FALSE(SelectsBackgroundMode({"/S"}));
    EXPECT_FALSE(SelectsBackgroundMode({"--root", "--fps"}));
}

TEST(BackgroundOptions, TakesTheHostedSettingsAndAnOutput) {
    // An --output on the command line beats the plugin's name: with "DP-1" from the plugin and
    // HEADLESS-1 as the option, HEADLESS-1 is used.
    struct Case {
        Args args;
        const char* plugin;
        std::string output;
        size_t settings;
        bool fps;
    };
    // In the second case --afterimage 3 and --no-tails make the two settings; --fps is a flag of
    // its own and isn't counted.
    const Case cases[] = {
        {{"--background"}, nullptr, "", 0, false},
        {{"--background", "--fps", "--afterimage", "3", "--no-tails"}, nullptr, "", 2, true},
        {{"--background", "--output", "DP-2"}, nullptr, "DP-2", 0, false},
        {{"--background", "--output=HEADLESS-1"}, "DP-1", "HEADLESS-1", 0, false},
        // swaylock-plugin's --command-each names each copy's output.
        {{"--background"}, "HEADLESS-2", "HEADLESS-2", 0, false},
    };
    for (const Case& c : cases) {
        const BackgroundParse p = ParseBackgroundOptions(c.args, c.plugin);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->output, c.output);
        EXPECT_EQ(p.options->hosted.settings.size(), c.settings);
        EXPECT_EQ(p.options->hosted.fps, c.fps);
    }
}

TEST(BackgroundOptions, RefusesWhatItCannotUse) {
    // An --output without a name and one with an empty name are both refused, as are options of
    // other modes. 17 is out of range for --afterimage, while 3 passes above.
    for (const Args& args : {Args{"--background", "--output"}, Args{"--background", "--output="},
                             Args{"--background", "--root"}, Args{"--background", "--window-id", "0x20"},
                             Args{"--background", "--afterimage", "17"}, Args{"--background", "/S"}}) {
        const BackgroundParse p = ParseBackgroundOptions(args, nullptr);
        EXPECT_FALSE(p.options) << args.back();
        EXPECT_EQ(p.status, 2) << args.back();
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(BackgroundOptions, HelpNamesTheOutputOptionAndTheSettings) {
    const std::string u = BackgroundUsage();
    EXPECT_NE(u.find("--output NAME"), std::string::npos);
    EXPECT_NE(u.find("--launch-interval N"), std::string::npos);
    EXPECT_NE(u.find("--fps"), std::string::npos);
}

}  // namespace
}  // namespace orv
