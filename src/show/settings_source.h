#pragma once

#include <string>

namespace orv {

// Read access to the per-user settings store (application "Orvandel",
// section "Option"): the stored text, or the default's decimal text.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual std::string ReadSetting(const std::string& key, int defaultValue) const = 0;
};

}  // namespace orv
