#include "show/show_settings.h"

#include <cmath>
#include <limits>

#include "base/setting_text.h"

namespace orv {

double SettingAsNumber(const SettingsSource& s, const std::string& key, int defaultValue) {
    return SettingNumber(s.ReadSetting(key, defaultValue)).value_or(defaultValue);
}

int16_t SettingAsInteger16(const SettingsSource& s, const std::string& key, int defaultValue) {
    return SettingInteger16(s.ReadSetting(key, defaultValue)).value_or(static_cast<int16_t>(defaultValue));
}

double ViewIntervalSetting(const SettingsSource& s) {
    const double v = SettingAsNumber(s, "O2", 50) * 10;
    return std::isfinite(v) ? v : 50 * 10;
}

float FadeAlphaSetting(const SettingsSource& s) {
    const double alpha = SettingAsNumber(s, "O3", 6) / 16;
    const bool fits = std::fabs(alpha) <= std::numeric_limits<float>::max();
    return static_cast<float>(fits ? alpha : 6.0 / 16);
}

int16_t LaunchBaseSetting(const SettingsSource& s) {
    // A launch's countdown, LaunchSpan x u + LaunchBase, runs from "O1" to about
    // 2 x "O1" + 20 and is then counted down by one; past these bounds the
    // largest draw overflows 16 bits.
    constexpr int16_t kLowest = -16393;
    constexpr int16_t kHighest = 16373;
    const int16_t v = SettingAsInteger16(s, "O1", 20);
    return (v >= kLowest && v <= kHighest) ? v : 20;
}

int16_t ShowTailsSetting(const SettingsSource& s) {
    const int16_t v = SettingAsInteger16(s, "C1", 1);
    return (v >= -653 && v <= 657) ? v : 1;
}

}  // namespace orv
