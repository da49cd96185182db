#pragma once

#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

namespace orv::test {

// The test program's private XDG_CONFIG_HOME, set (with the program's
// application object made, on the offscreen platform) before the first test
// runs.
QString ConfigHome();
QString SettingsFile();

// The application object a test program runs with; each program that uses
// the private config home defines it (one with widgets makes a QApplication).
std::unique_ptr<QCoreApplication> MakeTestApplication(int& argc, char** argv);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace orv::test
