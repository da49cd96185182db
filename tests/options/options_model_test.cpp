/*
 * Checks how settings travel from stored text to control values and back, and how trouble on the
 * way is told to the user. LoadSettings yields one value per row of kSettingsTable plus a list of
 * the entries it refused, and SaveSettings writes such values back, so the two are also tried as a
 * round trip. The refused entries feed RefusedMessage. ShownText is checked apart, as the step
 * that makes any stored text fit to show.
 */
#include "options/options_model.h"

#include <gtest/gtest.h>

#include "show/memory_settings.h"

namespace orv {
namespace {

// The key must be in the table: the subtraction gives a row number, the index into the values,
// only for a pointer into kSettingsTable.
size_t IndexOf(std::string_view key) { return static_cast<size_t>(FindSetting(key) - kSettingsTable); }

TEST(LoadSettings, AnEmptyStoreOpensAtTheDefaultsWithNothingRefused) {
    const MemorySettings empty;
    const LoadedSettings loaded = LoadSettings(empty);
    EXPECT_EQ(loaded.values, DefaultValues());
    EXPECT_TRUE(loaded.refused.empty());
}

TEST(LoadSettings, TextsTheControlsCannotTakeAreRefusedAndOpenAtTheirDefaults) {
    // A refused row expects the default, such as 20 for "O1". Its 4 and 101 lie just outside the
    // range 5 to 100, while " 7 " and "10.5" still count as 7 and 10.
    const struct {
        const char* key;
        const char* text;
        int value;  // what the control shows
        bool refused;
    } cases[] = {
        {"O1", "30", 30, false}, {"O1", " 7 ", 7, false}, {"O1", "4", 20, true},     {"O1", "101", 20, true},
        {"O1", "abc", 20, true}, {"O1", "", 20, true},    {"O2", "10.5", 10, false}, {"O2", "99999", 50, true},
        {"O3", "16", 16, false}, {"O3", "0", 6, true},    {"C1", "2", 2, false},     {"C1", "3", 1, true},
        {"C2", "-1", 1, true},   {"C3", "0", 0, false},
    };
    for (const auto& c : cases) {
        const MemorySettings stored(std::vector<std::pair<std::string, std::string>>{{c.key, c.text}});
        const LoadedSettings loaded = LoadSettings(stored);
        EXPECT_EQ(loaded.values[IndexOf(c.key)], c.value) << c.key << "=" << c.text;
        // This has to be an ASSERT, because the lines below read refused[0], which an empty list
        // does not have.
        ASSERT_EQ(loaded.refused.size(), c.refused ? 1u : 0u) << c.key << "=" << c.text;
        if (c.refused) {
            EXPECT_EQ(loaded.refused[0].key, c.key);
            EXPECT_EQ(loaded.refused[0].text, c.text);
        }
    }
}

TEST(SaveSettings, WritesAllSixAsDecimalTextInOneStep) {
    // Counts the calls and then forwards them, so the map is still filled. Six calls of one pair
    // each would store the same texts but leave writes at 6.
    struct CountingStore : MemorySettings {
        int writes = 0;
        void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) override {
            ++writes;
            MemorySettings::WriteSettings(keyTexts);
        }
    } store;
    SettingValues values = RecommendedValues();
    values[IndexOf("C2")] = 2;
    SaveSettings(store, values);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.values, (std::map<std::string, std::string>{
                                {"O1", "20"}, {"O2", "500"}, {"O3", "1"}, {"C1", "0"}, {"C2", "2"}, {"C3", "1"}}));
    // What was saved loads back as it was.
    EXPECT_EQ(LoadSettings(store).values, values);
}

TEST(ControlIndex, CountsEachKindInTheTablesOrder) {
    size_t bars = 0, boxes = 0;
    for (const SettingSpec& s : kSettingsTable) {
        const size_t k = ControlIndex(s);
        // The counter is read before it steps, so the first row of either kind expects 0, however
        // many rows of the other kind precede it.
        EXPECT_EQ(k, s.control == SettingControl::ScrollBar ? bars++ : boxes++) << s.key;
        // Comparing addresses demands the table's own row, not an equal copy, and shows that
        // ControlSetting undoes ControlIndex.
        EXPECT_EQ(&ControlSetting(s.control, k), &s) << s.key;
    }
    EXPECT_EQ(bars, 3u);
    EXPECT_EQ(boxes, 3u);
}

TEST(RefusedMessage, NamesEachRefusedSettingByItsLabelKeyAndText) {
    const std::string message = RefusedMessage({{"O2", "5"}, {"C1", "x"}, {"Z9", "gone"}});
    EXPECT_NE(message.find("・視点変更の間隔（短⇔長） (O2): \"5\""), std::string::npos) << message;
    EXPECT_NE(message.find("・尾の表示 (C1): \"x\""), std::string::npos) << message;
    EXPECT_EQ(message.find("Z9"), std::string::npos) << "a key that is no setting is left out";
    EXPECT_NE(message.find("「決定」を押すまで設定は変更されません。"), std::string::npos);
}

TEST(SaveFailedMessage, GivesTheStoresReasonWhenThereIsOne) {
    EXPECT_EQ(SaveFailedMessage("ディスクがいっぱいです"),
              "設定を保存できませんでした。\n\nディスクがいっぱいです\n\n設定は変更されていません。");
    EXPECT_EQ(SaveFailedMessage(), "設定を保存できませんでした。\n\n設定は変更されていません。");
}

// The limit counts characters, not bytes: 39 letters and two kanji make 41, so the cut falls after
// the first kanji.
TEST(ShownText, OneLineOfPrintableCharactersAtMostFortyLong) {
    const std::string forty(40, 'a');
    const struct {
        std::string stored, shown;
    } cases[] = {
        {"abc", "abc"},
        {"a\nb\tc\x7F", "a\uFFFDb\uFFFDc\uFFFD"},
        {"\xC2\x85x", "\uFFFDx"},                // a C1 control: the next line
        {"a\u2028b\u202Ec", "a\uFFFDb\uFFFDc"},  // a line separator, a turn of direction
        {"\xFF\xC3(", "\uFFFD\uFFFD("},          // not UTF-8
        {"\xC0\xAF", "\uFFFD"},                  // an overlong '/'
        {"\xED\xA0\x80", "\uFFFD"},              // a lone surrogate
        {"花火", "花火"},
        {forty, forty},
        {forty + "b", forty + "…"},
        {std::string(39, 'a') + "花火", std::string(39, 'a') + "花…"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace orv
