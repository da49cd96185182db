#pragma once

#include <string>
#include <utility>
#include <vector>

#include "show/settings_source.h"

namespace orv {

// The settings store seam: the per-user settings of application "Orvandel",
// section "Option", as text per key (the keys of kSettingsTable).
//  read   ReadSetting (SettingsSource): the stored text, or the default's
//         decimal text when the key is absent. Never fails: a store that
//         cannot be read counts as empty. The text is handed on as stored;
//         the reader decides whether it is usable.
//  write  WriteSettings: sets every given key in one step that either takes
//         effect whole or leaves the store as it was, keeping whatever else
//         the store holds; raises Failure naming the store and the reason.
class SettingsStore : public SettingsSource {
public:
    virtual void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) = 0;
};

}  // namespace orv
