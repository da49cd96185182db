/*
 * Keeps the pairs in a map and answers lookups with the stored text unparsed, or with the default
 * written in decimal.
 */
#include "runner/pair_settings.h"

namespace orv {

PairSettings::PairSettings(const std::vector<std::pair<std::string, std::string>>& pairs) {
    for (const auto& [key, value] : pairs) m_values[key] = value;
}

std::string PairSettings::ReadSetting(const std::string& key, int defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() ? it->second : std::to_string(defaultValue);
}

}  // namespace orv
