/*
 * Feeds argument lists to ParseRenderOptions and checks both outcomes: filled options, or no
 * options and a reason in error. The keys taken by --setting are held against kSettingsTable, so
 * parser, help text and table cannot drift apart unnoticed. The last test covers MemorySettings,
 * which answers setting reads from key and value pairs like those the parser collects.
 */
#include <gtest/gtest.h>

#include "base/settings_table.h"
#include "runner/render_options.h"
#include "show/memory_settings.h"

namespace orv {
namespace {

TEST(RenderOptions, Defaults) {
    const ParsedOptions p = ParseRenderOptions({});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->seed, 1u);
    EXPECT_EQ(p.options->frames, 600);
    EXPECT_EQ(p.options->frameMs, 16);
    EXPECT_EQ(p.options->width, 1024);
    EXPECT_EQ(p.options->height, 768);
    EXPECT_TRUE(p.options->settings.empty());
    EXPECT_TRUE(p.options->tableFile.empty());
    EXPECT_TRUE(p.options->cameraFile.empty());
    EXPECT_FALSE(p.options->hosted);
}

TEST(RenderOptions, EveryOption) {
    // 4294967295 is the largest 32-bit seed; one more is refused in the next test. A repeated
    // --setting adds a pair instead of replacing the earlier one, and the pairs keep their order.
    const ParsedOptions p = ParseRenderOptions({"--seed", "4294967295", "--frames", "6000", "--frame-ms", "250",
                                                "--size", "640x480", "--setting", "O1=5", "--setting", "C2=0",
                                                "--table", "t.csv", "--camera", "c.csv", "--hosted"});
    ASSERT_TRUE(p.options) << p.error;
    const RenderOptions& o = *p.options;
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.frames, 6000);
    EXPECT_EQ(o.frameMs, 250);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0], (std::pair<std::string, std::string>{"O1", "5"}));
    EXPECT_EQ(o.settings[1], (std::pair<std::string, std::string>{"C2", "0"}));
    EXPECT_EQ(o.tableFile, "t.csv");
    EXPECT_EQ(o.cameraFile, "c.csv");
    EXPECT_TRUE(o.hosted);
}

TEST(RenderOptions, WrongLinesAreRefusedWithAReason) {
    // The list covers numbers out of range, trailing characters, a missing value, a malformed
    // size, unknown or wrongly cased keys, a setting without "=", an unknown option and a bare
    // word.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "12x"},
        {"--frames", "-3"},
        {"--frames"},
        {"--frame-ms", "1.5"},
        {"--size", "1024"},
        {"--size", "0x768"},
        {"--size", "800x99999"},
        {"--setting", "O9=1"},
        {"--setting", "O1"},
        {"--setting", "o1=5"},
        {"--png"},
        {"frames"},
    };
    for (const auto& args : cases) {
        const ParsedOptions p = ParseRenderOptions(args);
        EXPECT_FALSE(p.options) << args[0];
        EXPECT_FALSE(p.error.empty()) << args[0];
    }
}

// --setting takes exactly the settings table's keys, and the help names each.
TEST(RenderOptions, SettingKeysAreTheSettingsTables) {
    const std::string usage = RenderUsage();
    // Looping over the table itself means that a key added there is tested here at once, in the
    // parser as well as in the help.
    for (const SettingSpec& setting : kSettingsTable) {
        const std::string key(setting.key);
        const ParsedOptions p = ParseRenderOptions({"--setting", key + "=3"});
        ASSERT_TRUE(p.options) << key << ": " << p.error;
        EXPECT_EQ(p.options->settings.at(0), (std::pair<std::string, std::string>{key, "3"}));
        // The leading space makes the key match at the start of a word, not in the middle of
        // another one.
        EXPECT_NE(usage.find(" " + key), std::string::npos) << key;
    }
    for (const char* other : {"O4", "C0", "c1", "launch-interval"})
        EXPECT_FALSE(ParseRenderOptions({"--setting", std::string(other) + "=1"}).options) << other;
}

TEST(MemorySettings, GivenPairsOrTheDefaultsText) {
    // O1 is given twice and O2 not at all, which covers both the rule for repeated keys and the
    // fallback, where the default 50 comes back as text.
    const MemorySettings s({{"O1", "5"}, {"O3", "abc"}, {"O1", "7"}});
    EXPECT_EQ(s.ReadSetting("O1", 20), "7");   // the later value
    EXPECT_EQ(s.ReadSetting("O3", 6), "abc");  // converted, or defaulted, by start-up
    EXPECT_EQ(s.ReadSetting("O2", 50), "50");
}

}  // namespace
}  // namespace orv
