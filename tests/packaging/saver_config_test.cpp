#include "packaging/saver_config.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace orv {
namespace {

bool Has(const std::string& xml, const std::string& part) { return xml.find(part) != std::string::npos; }

TEST(SaverConfig, TheDialogsScrollBarsAreSlidersWithItsRangesDefaultsAndLabels) {
    const std::string xml = SaverConfigXml(kSettingsTable);
    EXPECT_TRUE(Has(xml, R"(<number id="launch-interval" type="slider" arg="--launch-interval %")"));
    EXPECT_TRUE(Has(xml, R"(_label="花火の出現度" _low-label="多" _high-label="少")"));
    EXPECT_TRUE(Has(xml, R"(low="5" high="100" default="20"/>)"));
    EXPECT_TRUE(Has(xml, R"(<number id="camera-rest" type="slider" arg="--camera-rest %")"));
    EXPECT_TRUE(Has(xml, R"(_label="視点変更の間隔" _low-label="短" _high-label="長")"));
    EXPECT_TRUE(Has(xml, R"(low="10" high="500" default="50"/>)"));
    EXPECT_TRUE(Has(xml, R"(_label="残像の時間" _low-label="長" _high-label="短")"));
    EXPECT_TRUE(Has(xml, R"(low="1" high="16" default="6"/>)"));
}

TEST(SaverConfig, TheDialogsCheckBoxesAreTickedWithAnOptionToUntickThem) {
    const std::string xml = SaverConfigXml(kSettingsTable);
    EXPECT_TRUE(Has(xml, R"(<boolean id="tails" _label="尾の表示" arg-unset="--no-tails"/>)"));
    EXPECT_TRUE(Has(xml, R"(<boolean id="flashes" _label="爆発の表示" arg-unset="--no-flashes"/>)"));
    EXPECT_TRUE(Has(xml, R"(<boolean id="glow" _label="テクスチャの貼り付け" arg-unset="--no-glow"/>)"));
    EXPECT_TRUE(Has(xml, R"(<boolean id="showfps" _label="Show frame rate" arg-set="--fps"/>)"));
    EXPECT_TRUE(Has(xml, R"(<command arg="--root"/>)"));
    EXPECT_TRUE(Has(xml, R"(<command arg="--no-stored-settings"/>)"));
}

// Small tables of one row each, for what the real one does not hold.
constexpr SettingSpec Row(std::string_view label, int defaultValue, SettingControl control) {
    return {"K1", "name", defaultValue, 0, 9, 1, 3, 0, label, "opt", control};
}

TEST(SaverConfig, ACheckBoxOffByDefaultIsTickedByItsOption) {
    const SettingSpec table[] = {Row("off", 0, SettingControl::CheckBox)};
    EXPECT_TRUE(Has(SaverConfigXml(table), R"(<boolean id="opt" _label="off" arg-set="--opt"/>)"));
}

TEST(SaverConfig, LabelsAreEscaped) {
    const SettingSpec table[] = {Row("a<b & \"c\"（x>y⇔z）", 1, SettingControl::ScrollBar)};
    EXPECT_TRUE(
        Has(SaverConfigXml(table), R"(_label="a&lt;b &amp; &quot;c&quot;" _low-label="x&gt;y" _high-label="z")"));
}

TEST(SaverConfig, AScrollBarLabelWithoutItsTwoEndsIsRefused) {
    for (const std::string_view label :
         {"plain", "（多⇔少）", "what（多⇔少", "what（多少）", "what（⇔少）", "what（多⇔）", "what（a）（多⇔少）"}) {
        const SettingSpec table[] = {Row(label, 1, SettingControl::ScrollBar)};
        EXPECT_THROW(SaverConfigXml(table), std::invalid_argument) << label;
    }
}

}  // namespace
}  // namespace orv
