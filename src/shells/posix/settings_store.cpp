/*
 * Maps settings onto one section of an INI file and keeps no contents between calls, so every read
 * goes back to the path and sees what is on disk then.
 */
#include "shells/posix/settings_store.h"

#include <QStandardPaths>

#include "shells/posix/ini_text.h"

namespace orv {

namespace {

constexpr QStringView kSection = u"Option";

}  // namespace

// Where QSettings puts an INI file of user scope for an organization alone.
IniSettingsStore::IniSettingsStore()
    : m_fileName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Orvandel.ini")) {}

std::string IniSettingsStore::ReadSetting(const std::string& key, int defaultValue) const {
    // An unusable file reads as empty: every key takes its default.
    const IniSection section = ReadIniSection(ReadSettingsFile(m_fileName).data, kSection);
    const auto it = section.values.find(QString::fromStdString(key));
    // Only an absent key takes the default, so 5 gives "5"; a key stored with empty text returns
    // that empty text.
    if (it == section.values.end()) return std::to_string(defaultValue);
    return it->second.text.toStdString();
}

std::optional<StoreTrouble> IniSettingsStore::ReadTrouble() const { return ReadSettingsFile(m_fileName).trouble; }

void IniSettingsStore::WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) {
    std::vector<std::pair<QString, QString>> texts;
    texts.reserve(keyTexts.size());
    for (const auto& [key, text] : keyTexts)
        texts.emplace_back(QString::fromStdString(key), QString::fromStdString(text));
    // The edit works on the text EditSettingsFile hands over under its lock, not on an earlier
    // read, and all pairs go into one replacement.
    EditSettingsFile(m_fileName, [&](const QByteArray& data) { return IniWithValues(data, kSection, texts); });
}

QString IniSettingsStore::FileName() const { return m_fileName; }

}  // namespace orv
