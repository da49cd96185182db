/*
 * Keeps settings as text under the Option group of a per-user INI file, opening a new QSettings in
 * each call so that no state is held between calls.
 */
#include "launcher/settings_store.h"

#include <QSettings>

#include "base/failure.h"

namespace orv {

// FIXME: interim store until the options dialog's store lands.
SettingsStore::SettingsStore() = default;

std::string SettingsStore::ReadSetting(const std::string& key, int defaultValue) const {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Orvandel");
    return s.value(QString::fromStdString("Option/" + key), QString::number(defaultValue)).toString().toStdString();
}

void SettingsStore::WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Orvandel");
    for (const auto& [k, v] : keyTexts) s.setValue(QString::fromStdString("Option/" + k), QString::fromStdString(v));
    s.sync();
    // setValue reports no failure itself; the status is read after sync, which forces the write,
    // so that a failed write is seen here.
    if (s.status() != QSettings::NoError) throw Failure("settings not written");
}

QString SettingsStore::FileName() const {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Orvandel").fileName();
}

}  // namespace orv
