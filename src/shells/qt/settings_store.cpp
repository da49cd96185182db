#include "shells/qt/settings_store.h"

#include <optional>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "base/failure.h"
#include "shells/qt/ini_text.h"

namespace orv {

namespace {

constexpr QStringView kSection = u"Option";

[[noreturn]] void CannotWrite(const QString& fileName, const QString& reason) {
    throw Failure((fileName + QStringLiteral(": ") + reason).toStdString());
}

}  // namespace

// Where QSettings puts an INI file of user scope for an organization alone.
IniSettingsStore::IniSettingsStore()
    : m_fileName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvandel.ini")) {}

std::string IniSettingsStore::ReadSetting(const std::string& key, int defaultValue) const {
    QFile file(m_fileName);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const IniSection section = ReadIniSection(data, kSection);
    const auto it = section.values.find(QString::fromStdString(key));
    if (it == section.values.end()) return std::to_string(defaultValue);
    return it->second.text.toStdString();
}

void IniSettingsStore::WriteSettings(const std::vector<std::pair<std::string, std::string>>& keyTexts) {
    const QFileInfo info(m_fileName);
    if (!QDir().mkpath(info.absolutePath())) CannotWrite(m_fileName, QStringLiteral("its folder cannot be made"));

    // The lock QSettings takes too, so that two writers never lose each other's keys.
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) {
        CannotWrite(m_fileName, lock.error() == QLockFile::LockFailedError
                                    ? QStringLiteral("another program is writing it")
                                    : QStringLiteral("no lock file can be made beside it"));
    }

    QByteArray data;
    if (info.exists()) {
        // A file without write permission is kept as it is, even for root.
        if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
            CannotWrite(m_fileName, QStringLiteral("the file is read-only"));
        // What cannot be read is never replaced: the other keys in it would be lost.
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly)) CannotWrite(m_fileName, file.errorString());
        data = file.readAll();
        if (file.error() != QFileDevice::NoError) CannotWrite(m_fileName, file.errorString());
    }

    std::vector<std::pair<QString, QString>> texts;
    texts.reserve(keyTexts.size());
    for (const auto& [key, text] : keyTexts) texts.emplace_back(QString::fromStdString(key), QString::fromStdString(text));
    const std::optional<QByteArray> edited = IniWithValues(data, kSection, texts);
    if (!edited) CannotWrite(m_fileName, QStringLiteral("its text is too damaged to be edited"));

    // A new file renamed over the old one: a failure anywhere leaves the old one whole.
    QSaveFile save(m_fileName);
    save.setDirectWriteFallback(false);
    if (!save.open(QIODevice::WriteOnly)) CannotWrite(m_fileName, save.errorString());
    // QSaveFile::commit() does not notice a failing flush of its buffer and
    // would rename a cut-off file into place: flush first, and check.
    if (save.write(*edited) != edited->size() || !save.flush()) {
        const QString reason = save.errorString();
        save.cancelWriting();
        CannotWrite(m_fileName, reason);
    }
    if (!save.commit()) CannotWrite(m_fileName, save.errorString());
}

QString IniSettingsStore::FileName() const { return m_fileName; }

}  // namespace orv
