/*
 * Gives a test program a temporary config directory and an application object that last for the
 * whole run. The environment is registered during static initialisation, so googletest calls its
 * SetUp before the first test and its TearDown after the last. ConfigHome and SettingsFile may
 * therefore be called only between those two, while the directory exists.
 */
#include "support/config_home.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace orv::test {

namespace {

// Qt reads XDG_CONFIG_HOME when it first needs it, so it is set before the
// application object exists and never changed afterwards.
class ConfigHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir.emplace();
        ASSERT_TRUE(m_dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = MakeTestApplication(m_argc, m_argv);
    }
    void TearDown() override {
        // The application goes before the directory it was set up to use.
        m_app.reset();
        m_dir.reset();
    }
    QString Path() const { return m_dir->path(); }

private:
    // QCoreApplication keeps references to argc and argv, so they are members that outlive m_app.
    int m_argc = 1;
    char m_name[16] = "launcher-test";
    char* m_argv[2] = {m_name, nullptr};
    std::optional<QTemporaryDir> m_dir;
    std::unique_ptr<QCoreApplication> m_app;
};

ConfigHomeEnvironment* const g_environment =
    static_cast<ConfigHomeEnvironment*>(::testing::AddGlobalTestEnvironment(new ConfigHomeEnvironment));

}  // namespace

QString ConfigHome() { return g_environment->Path(); }

QString SettingsFile() { return ConfigHome() + QStringLiteral("/Orvandel.ini"); }

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // ASSERT needs a void function, so a failed open is recorded here and the result is empty.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace orv::test
