#pragma once

#include <string>

namespace orv {

// Read access to the settings store (see show/settings_store.h): the stored
// text of a key, or the default's decimal text when the key is absent.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual std::string ReadSetting(const std::string& key, int defaultValue) const = 0;
};

}  // namespace orv
