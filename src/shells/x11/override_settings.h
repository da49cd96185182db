#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "show/settings_source.h"

namespace orv {

// The stored settings with some keys set from the command line for this run;
// a key given twice keeps the later text. Nothing is ever written back.
class OverrideSettings : public SettingsSource {
public:
    OverrideSettings(const SettingsSource& stored, const std::vector<std::pair<std::string, std::string>>& overrides);
    std::string ReadSetting(const std::string& key, int defaultValue) const override;

private:
    const SettingsSource& m_stored;
    std::map<std::string, std::string> m_overrides;
};

}  // namespace orv
