#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "show/settings_source.h"

namespace orv {

// A settings store holding the --setting pairs; a key given twice keeps the
// later value, a key not given reads as its default.
class PairSettings : public SettingsSource {
public:
    explicit PairSettings(const std::vector<std::pair<std::string, std::string>>& pairs);
    std::string ReadSetting(const std::string& key, int defaultValue) const override;

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace orv
