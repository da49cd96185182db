/*
 * Turns stored setting texts into numbers the show can use: a reader fetches the text through
 * Stored, parses it and takes the setting's default when parsing yields nothing. Settings with a
 * narrower usable range are checked again afterwards, and a value outside it is replaced by the
 * default, not clamped.
 */
#include "show/show_settings.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/setting_text.h"

namespace orv {

namespace {

constexpr const SettingSpec& kLaunchInterval = SettingOf("O1");
constexpr const SettingSpec& kCameraRest = SettingOf("O2");
constexpr const SettingSpec& kAfterimage = SettingOf("O3");
constexpr const SettingSpec& kTails = SettingOf("C1");
constexpr const SettingSpec& kFlashes = SettingOf("C2");
constexpr const SettingSpec& kGlow = SettingOf("C3");

std::string Stored(const SettingsSource& s, const SettingSpec& setting) {
    return s.ReadSetting(std::string(setting.key), setting.defaultValue);
}

}  // namespace

double SettingAsNumber(const SettingsSource& s, const SettingSpec& setting) {
    return SettingNumber(Stored(s, setting)).value_or(setting.defaultValue);
}

int16_t SettingAsInteger16(const SettingsSource& s, const SettingSpec& setting) {
    return SettingInteger16(Stored(s, setting)).value_or(static_cast<int16_t>(setting.defaultValue));
}

double ViewIntervalSetting(const SettingsSource& s) {
    const double v = SettingAsNumber(s, kCameraRest) * 10;
    // Checked after the multiplication, because a finite setting near the limit of double can
    // still become infinite there.
    return std::isfinite(v) ? v : kCameraRest.defaultValue * 10;
}

float FadeAlphaSetting(const SettingsSource& s) {
    const double alpha = SettingAsNumber(s, kAfterimage) / 16;
    // Tested in double before narrowing, since converting a value beyond float's range is
    // undefined; NaN fails the comparison and so takes the default too.
    const bool fits = std::fabs(alpha) <= std::numeric_limits<float>::max();
    return static_cast<float>(fits ? alpha : kAfterimage.defaultValue / 16.0);
}

int16_t LaunchBaseSetting(const SettingsSource& s) {
    // A launch's countdown, LaunchSpan x u + LaunchBase, runs from "O1" to about
    // 2 x "O1" + 20 and is then counted down by one; past these bounds the
    // largest draw overflows 16 bits.
    constexpr int16_t kLowest = -16393;
    // At 16373 the span is 16393, so the largest draw approaches 32766 and still fits.
    constexpr int16_t kHighest = 16373;
    const int16_t v = SettingAsInteger16(s, kLaunchInterval);
    return (v >= kLowest && v <= kHighest) ? v : static_cast<int16_t>(kLaunchInterval.defaultValue);
}

int16_t ShowTailsSetting(const SettingsSource& s) {
    const int16_t v = SettingAsInteger16(s, kTails);
    return (v >= -653 && v <= 657) ? v : static_cast<int16_t>(kTails.defaultValue);
}

int16_t ShowBurstsSetting(const SettingsSource& s) { return SettingAsInteger16(s, kFlashes); }

int16_t UseTextureSetting(const SettingsSource& s) { return SettingAsInteger16(s, kGlow); }

}  // namespace orv
