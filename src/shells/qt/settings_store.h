#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "show/settings_store.h"

namespace orv {

// The settings store seam on Qt: application "Orvandel", section "Option", in
// the file where QSettings keeps an INI file of user scope for organization
// "Orvandel": $XDG_CONFIG_HOME/Orvandel.ini, by default ~/.config/Orvandel.ini.
// The file is read and edited in QSettings' own INI form; everything else in
// it is left as it is.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();

    // The stored text, or the default's decimal text when the key is absent.
    // A file that cannot be read counts as empty; a value is always text, even
    // one that QSettings would read as a list or a typed value.
    std::string ReadSetting(const std::string& key, int defaultValue) const override;
    // Sets the keys in one atomic replacement of the file, creating the file
    // and its folder as needed; raises Failure when it cannot be written,
    // leaving the previous file whole.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) override;

    QString FileName() const;

private:
    QString m_fileName;
};

}  // namespace orv
