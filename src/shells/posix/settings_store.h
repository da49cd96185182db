#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "shells/posix/settings_file.h"
#include "show/settings_store.h"

namespace orv {

// The settings store seam on Linux: application "Orvandel", section "Option", in
// the file where QSettings keeps an INI file of user scope for organization
// "Orvandel": $XDG_CONFIG_HOME/Orvandel.ini, by default ~/.config/Orvandel.ini.
// The file is read and edited in QSettings' own INI form; everything else in
// it is left as it is.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();

    // The stored text, or the default's decimal text when the key is absent
    // or the file cannot be used (see ReadTrouble). A value is always text,
    // even one that QSettings would read as a list or a typed value.
    std::string ReadSetting(const std::string& key, int defaultValue) const override;
    // Why the file cannot be used: something other than a regular file at its
    // path, a file too large to be one of ours, or an error reading it.
    // Nothing when it is usable or absent.
    std::optional<StoreTrouble> ReadTrouble() const;
    // Sets the keys in one atomic replacement of the file, creating the file
    // and its folder as needed; raises StoreError when it cannot be written,
    // leaving the previous file whole. A file that cannot be read is never
    // replaced.
    void WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) override;

    QString FileName() const;

private:
    QString m_fileName;
};

}  // namespace orv
