/*
 * Checks that the table of settings is consistent in itself and agrees with the README. The table
 * tests walk kSettingsTable and look at uniqueness, ranges, steps and option spelling; the lookup
 * test covers FindSetting and the compile-time SettingOf. The last test reads the README's rows
 * back through FindSetting, so a default changed in one place only makes it fail.
 */
#include "base/settings_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace orv {
namespace {

TEST(SettingsTable, SixSettingsWithUniqueKeysAndOptions) {
    // A set drops duplicates, so a repeated key, option or name leaves fewer than six entries.
    std::set<std::string_view> keys, options, names;
    for (const SettingSpec& s : kSettingsTable) {
        keys.insert(s.key);
        options.insert(s.option);
        names.insert(s.name);
    }
    EXPECT_EQ(std::size(kSettingsTable), 6u);
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(options.size(), 6u);
    EXPECT_EQ(names.size(), 6u);
}

TEST(SettingsTable, EveryValueItOffersIsInTheDialogsRange) {
    for (const SettingSpec& s : kSettingsTable) {
        SCOPED_TRACE(std::string(s.key));
        EXPECT_LT(s.min, s.max);
        EXPECT_GE(s.defaultValue, s.min);
        EXPECT_LE(s.defaultValue, s.max);
        EXPECT_GE(s.recommended, s.min);
        EXPECT_LE(s.recommended, s.max);
        EXPECT_FALSE(s.label.empty());
        if (s.control == SettingControl::CheckBox) {
            // Off, on, and the greyed third state.
            EXPECT_EQ(s.min, 0);
            EXPECT_EQ(s.max, 2);
            EXPECT_EQ(s.smallStep, 0);
            EXPECT_EQ(s.largeStep, 0);
        } else {
            // A slider's steps must move it, the large one further than the small one, and neither
            // may exceed the whole range.
            EXPECT_GT(s.smallStep, 0);
            EXPECT_GT(s.largeStep, s.smallStep);
            EXPECT_LE(s.largeStep, s.max - s.min);
        }
    }
}

// Options are typed on command lines and written into settings files of other
// programs: lower-case words joined by dashes.
TEST(SettingsTable, OptionNamesAreLowerCaseWordsWithDashes) {
    for (const SettingSpec& s : kSettingsTable) {
        ASSERT_FALSE(s.option.empty());
        EXPECT_NE(s.option.front(), '-') << s.option;
        EXPECT_NE(s.option.back(), '-') << s.option;
        // The cast matters because std::islower is undefined for negative char values. Digits and
        // underscores fail here too.
        for (char c : s.option) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || c == '-') << s.option;
    }
}

TEST(SettingsTable, LookUpByKey) {
    EXPECT_EQ(FindSetting("O2"), &kSettingsTable[1]);
    EXPECT_EQ(FindSetting("C3")->option, "glow");
    // Lookup is case-sensitive, and an unknown key gives a null pointer.
    EXPECT_EQ(FindSetting("o1"), nullptr);
    EXPECT_EQ(FindSetting(""), nullptr);
    static_assert(SettingOf("O1").defaultValue == 20);
    static_assert(SettingOf("C1").control == SettingControl::CheckBox);
}

// The README's table of settings: key, what it sets, default and range.
TEST(SettingsTable, TheReadmeGivesEveryKeyWithItsDefault) {
    std::ifstream readme(ORVANDEL_README);
    ASSERT_TRUE(readme) << ORVANDEL_README;
    std::set<std::string_view> seen;
    for (std::string line; std::getline(readme, line);) {
        // | `O1` | what | 20 | 5..100 |
        if (line.rfind("| `", 0) != 0) continue;
        std::istringstream cells(line);
        std::string bar, key, cell;
        // The line starts with a bar, so the first piece is empty and the key is the second.
        std::getline(cells, bar, '|');
        std::getline(cells, key, '|');
        // The cell reads " `O1` ": the key starts at 2 and the closing backtick is at 4, giving a
        // length of 2.
        const SettingSpec* s = FindSetting(key.substr(2, key.find('`', 2) - 2));
        if (!s) continue;
        // The first read passes over the description; the second overwrites it with the default.
        std::getline(cells, cell, '|');
        std::getline(cells, cell, '|');
        EXPECT_EQ(std::stoi(cell), s->defaultValue) << line;
        // Stores the table's own key, since the set holds views that must outlive this row's
        // strings.
        seen.insert(s->key);
    }
    EXPECT_EQ(seen.size(), std::size(kSettingsTable));
}

}  // namespace
}  // namespace orv
