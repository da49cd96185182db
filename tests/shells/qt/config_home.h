#pragma once

#include <QByteArray>
#include <QString>

namespace orv::test {

// The test program's private XDG_CONFIG_HOME, set (with an offscreen
// QApplication made) before the first test runs.
QString ConfigHome();
QString SettingsFile();

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace orv::test
