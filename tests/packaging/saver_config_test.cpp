/*
 * Checks the XML that SaverConfigXml builds from a table of settings. The first tests pass the
 * real table and look for whole fragments of the result, with scroll bars turned into sliders and
 * check boxes into booleans. The others pass one-row tables made by Row, to reach cases the real
 * table lacks. A label that cannot be used makes the call throw std::invalid_argument.
 */
#include "packaging/saver_config.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace orv {
namespace {

// Being a substring search, this leaves the order of the elements open, but spacing and attribute
// order inside a fragment must match exactly.
bool Has(const std::string& xml, const std::string& part) { return xml.find(part) != std::string::npos; }

TEST(SaverConfig, TheDialogsScrollBarsAreSlidersWithItsRangesDefaultsAndLabels) {
    const std::string xml = SaverConfigXml(kSettingsTable);
    EXPECT_TRUE(Has(xml, R"(<number id="launch-interval" type="slider" arg="--launch-interval %")"));
    // The x delimiter is needed because the text holds a bracket followed by a quote, which would
    // end a plain raw string early.
    EXPECT_TRUE(Has(xml, R"x(_label="How seldom shells are launched (花火の出現度)" _low-label="Many (多)" )x"
                         R"x(_high-label="Few (少)")x"));
    EXPECT_TRUE(Has(xml, R"(low="5" high="100" default="20"/>)"));
    EXPECT_TRUE(Has(xml, R"(<number id="camera-rest" type="slider" arg="--camera-rest %")"));
    EXPECT_TRUE(Has(xml, R"x(_label="How long the camera rests (視点変更の間隔)" _low-label="Short (短)" )x"
                         R"x(_high-label="Long (長)")x"));
    EXPECT_TRUE(Has(xml, R"(low="10" high="500" default="50"/>)"));
    EXPECT_TRUE(Has(xml, R"x(_label="How short afterimages are (残像の時間)" _low-label="Long (長)" )x"
                         R"x(_high-label="Short (短)")x"));
    EXPECT_TRUE(Has(xml, R"(low="1" high="16" default="6"/>)"));
}

TEST(SaverConfig, TheDialogsCheckBoxesAreTickedWithAnOptionToUntickThem) {
    const std::string xml = SaverConfigXml(kSettingsTable);
    EXPECT_TRUE(Has(xml, R"x(<boolean id="tails" _label="Tails (尾の表示)" arg-unset="--no-tails"/>)x"));
    EXPECT_TRUE(Has(xml, R"x(<boolean id="flashes" _label="Burst flashes (爆発の表示)" arg-unset="--no-flashes"/>)x"));
    EXPECT_TRUE(
        Has(xml, R"x(<boolean id="glow" _label="Glow texture (テクスチャの貼り付け)" arg-unset="--no-glow"/>)x"));
    // The three boxes above use up the table's check boxes, so this one and the two commands come
    // from SaverConfigXml itself.
    EXPECT_TRUE(Has(xml, R"(<boolean id="showfps" _label="Show frame rate" arg-set="--fps"/>)"));
    EXPECT_TRUE(Has(xml, R"(<command arg="--root"/>)"));
    EXPECT_TRUE(Has(xml, R"(<command arg="--no-stored-settings"/>)"));
}

// Small tables of one row each, for what the real one does not hold.
constexpr SettingSpec Row(std::string_view label, int defaultValue, SettingControl control,
                          std::string_view english = "en（lo⇔hi）") {
    // The default English label has both its ends, so a scroll bar test can spoil the Japanese
    // label alone.
    return {"K1", "name", defaultValue, 0, 9, 1, 3, 0, label, "opt", control, english};
}

TEST(SaverConfig, ACheckBoxOffByDefaultIsTickedByItsOption) {
    const SettingSpec table[] = {Row("off", 0, SettingControl::CheckBox, "Off")};
    // A default of 0 gives arg-set with the bare option, where a default of 1 gives arg-unset with
    // the "no-" form.
    EXPECT_TRUE(Has(SaverConfigXml(table), R"x(<boolean id="opt" _label="Off (off)" arg-set="--opt"/>)x"));
}

TEST(SaverConfig, LabelsAreEscaped) {
    const SettingSpec table[] = {Row("a<b & \"c\"（x>y⇔z）", 1, SettingControl::ScrollBar, "A&B（<⇔>）")};
    EXPECT_TRUE(Has(SaverConfigXml(table), R"x(_label="A&amp;B (a&lt;b &amp; &quot;c&quot;)" )x"
                                           R"x(_low-label="&lt; (x&gt;y)" _high-label="&gt; (z)")x"));
}

TEST(SaverConfig, AScrollBarLabelWithoutItsTwoEndsIsRefused) {
    // In order: no brackets, no name, no closing bracket, no arrow, an empty low end, an empty
    // high end, and a second pair of brackets.
    for (const std::string_view label :
         {"plain", "（多⇔少）", "what（多⇔少", "what（多少）", "what（⇔少）", "what（多⇔）", "what（a）（多⇔少）"}) {
        const SettingSpec japanese[] = {Row(label, 1, SettingControl::ScrollBar)};
        EXPECT_THROW(SaverConfigXml(japanese), std::invalid_argument) << label;
        const SettingSpec english[] = {Row("what（多⇔少）", 1, SettingControl::ScrollBar, label)};
        EXPECT_THROW(SaverConfigXml(english), std::invalid_argument) << label;
    }
}

TEST(SaverConfig, ASettingWithoutAnEnglishLabelIsRefused) {
    for (const SettingControl control : {SettingControl::CheckBox, SettingControl::ScrollBar}) {
        // The Japanese label is well formed, so only the empty English one can cause the throw.
        // The check box matters here because it needs no ends.
        const SettingSpec table[] = {Row("what（多⇔少）", 1, control, "")};
        EXPECT_THROW(SaverConfigXml(table), std::invalid_argument);
    }
}

}  // namespace
}  // namespace orv
