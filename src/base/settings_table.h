#pragma once

#include <string_view>

namespace orv {

// How the options dialog offers a setting: a scroll bar with a number box, or
// a check box whose third, greyed state stands for 2.
enum class SettingControl { ScrollBar, CheckBox };

// One of the six stored settings, as everything that reads, shows or takes it
// on a command line knows it.
struct SettingSpec {
    std::string_view key;      // the key in the settings store's "Option" section
    std::string_view name;     // what it sets, for help texts and settings files
    int defaultValue;          // when the store has no usable value
    int min, max;              // the range the dialog's control takes
    int smallStep, largeStep;  // a scroll bar's arrow and page steps (check boxes: 0)
    int recommended;           // what the dialog's recommended button sets
    std::string_view label;    // the dialog's row label, UTF-8
    std::string_view option;   // command-line option: --OPTION N, or --OPTION / --no-OPTION for a check box
    SettingControl control;
    std::string_view english;  // the label in English for a host's settings panel, as `label` is laid out
};

// In the order the settings are read, written and listed.
inline constexpr SettingSpec kSettingsTable[] = {
    {"O1", "launch interval", 20, 5, 100, 1, 20, 20, "花火の出現度（多⇔少）", "launch-interval",
     SettingControl::ScrollBar, "How seldom shells are launched（Many⇔Few）"},
    {"O2", "camera rest", 50, 10, 500, 1, 50, 500, "視点変更の間隔（短⇔長）", "camera-rest", SettingControl::ScrollBar,
     "How long the camera rests（Short⇔Long）"},
    {"O3", "afterimage", 6, 1, 16, 1, 3, 1, "残像の時間（長⇔短）", "afterimage", SettingControl::ScrollBar,
     "How short afterimages are（Long⇔Short）"},
    {"C1", "tails", 1, 0, 2, 0, 0, 0, "尾の表示", "tails", SettingControl::CheckBox, "Tails"},
    {"C2", "flashes", 1, 0, 2, 0, 0, 1, "爆発の表示", "flashes", SettingControl::CheckBox, "Burst flashes"},
    {"C3", "glow", 1, 0, 2, 0, 0, 1, "テクスチャの貼り付け", "glow", SettingControl::CheckBox, "Glow texture"},
};

// The setting of a key; nullptr for a key that is not one of the six.
constexpr const SettingSpec* FindSetting(std::string_view key) {
    for (const SettingSpec& s : kSettingsTable)
        if (s.key == key) return &s;
    return nullptr;
}

// The setting of a key known when compiling; an unknown key does not compile.
consteval const SettingSpec& SettingOf(std::string_view key) { return *FindSetting(key); }

}  // namespace orv
