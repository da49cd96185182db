/*
 * Looks a key up in the override map first and falls through to the stored source, held by
 * reference, so that source must outlive this object.
 */
#include "shells/x11/override_settings.h"

namespace orv {

OverrideSettings::OverrideSettings(const SettingsSource& stored,
                                   const std::vector<std::pair<std::string, std::string>>& overrides)
    : m_stored(stored) {
    for (const auto& [key, text] : overrides) m_overrides[key] = text;
}

// An overridden key ignores defaultValue.
std::string OverrideSettings::ReadSetting(const std::string& key, int defaultValue) const {
    const auto it = m_overrides.find(key);
    return it != m_overrides.end() ? it->second : m_stored.ReadSetting(key, defaultValue);
}

}  // namespace orv
