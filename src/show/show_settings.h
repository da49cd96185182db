#pragma once

#include <cstdint>

#include "base/settings_table.h"
#include "show/settings_source.h"

namespace orv {

// The six settings converted the way show start-up reads them. A stored text
// that is not a number, or whose value cannot be used without overflowing the
// field it feeds, falls back to that key's default instead of ending the show.
double SettingAsNumber(const SettingsSource& s, const SettingSpec& setting);
int16_t SettingAsInteger16(const SettingsSource& s, const SettingSpec& setting);

// "O2" x 10 frames; a product beyond the double range gives the default's.
double ViewIntervalSetting(const SettingsSource& s);
// "O3" / 16, the fade colour's single-precision alpha; an alpha beyond the
// float range gives the default's.
float FadeAlphaSetting(const SettingsSource& s);

// "O1" feeds LaunchSpan = O1 + 20 and every launch countdown, which reaches
// about 2 x O1 + 20 and is counted down: it must lie in -16393..16373.
int16_t LaunchBaseSetting(const SettingsSource& s);
// "C1" feeds the flashes' (2 - ShowTails) x 50, which fits 16 bits for -653..657.
int16_t ShowTailsSetting(const SettingsSource& s);
// "C2" and "C3" as they are stored, when they fit 16 bits.
int16_t ShowBurstsSetting(const SettingsSource& s);
int16_t UseTextureSetting(const SettingsSource& s);

}  // namespace orv
