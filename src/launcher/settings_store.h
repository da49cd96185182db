#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "show/settings_source.h"

namespace orv {

// The per-user settings store: application "Orvandel", section "Option", in
// $XDG_CONFIG_HOME/Orvandel.ini (QSettings, INI format, user scope).
class SettingsStore : public SettingsSource {
public:
    SettingsStore();

    // The stored text, or the default's decimal text when the key is absent.
    std::string ReadSetting(const std::string& key, int defaultValue) const override;
    // Replaces the file in one atomic step; raises Failure when it cannot be
    // written, leaving the previous file whole.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts);

    QString FileName() const;
};

}  // namespace orv
