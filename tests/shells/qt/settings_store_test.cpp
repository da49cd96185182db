/*
 * Runs an IniSettingsStore against a real file in a test folder that is emptied before every test.
 * Writes are judged by the bytes left on disk and by reading back, through the store and in one
 * test through QSettings too. The later tests put garbage, a read-only file, a size limit or a
 * folder in the way; where a write can't succeed, it must throw Failure and leave what was there.
 */
#include "shells/qt/settings_store.h"

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/setting_text.h"
#include "config_home.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;

using test::ReadBytes;
using test::SettingsFile;
using test::WriteBytes;

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The store member is already built when SetUp runs, so it meets the emptied folder only
        // at its first read or write.
        QDir(test::ConfigHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(test::ConfigHome()));
    }
    // Hidden is needed because entryList otherwise leaves out dot files, and a leftover temporary
    // file may be one.
    static QStringList FilesInConfigHome() { return QDir(test::ConfigHome()).entryList(QDir::Files | QDir::Hidden); }

    IniSettingsStore store;
};

// The tests read these back with 99 as the default, a value no pair has, so a key that was not
// stored can't pass.
const std::vector<std::pair<std::string, std::string>> kRecommended = {
    {"O1", "20"}, {"O2", "500"}, {"O3", "1"}, {"C1", "0"}, {"C2", "1"}, {"C3", "1"}};

TEST_F(Store, EmptyStoreGivesTheDefaultsAsDecimalText) {
    // O1 comes twice, giving "20" and then "-7", so the default must come from the caller and not
    // from a table in the store.
    const struct { const char* key; int value; const char* text; } cases[] = {
        {"O1", 20, "20"}, {"O2", 50, "50"}, {"O3", 6, "6"}, {"C1", 1, "1"}, {"C3", 0, "0"}, {"O1", -7, "-7"}};
    for (const auto& c : cases) EXPECT_EQ(store.ReadSetting(c.key, c.value), c.text) << c.key;
    EXPECT_FALSE(QFile::exists(SettingsFile())) << "reading made the file";
}

TEST_F(Store, FileIsWhereQSettingsKeepsTheUserIniFileOfTheOrganization) {
    EXPECT_EQ(store.FileName(), SettingsFile());
    EXPECT_EQ(store.FileName(), QSettings(QSettings::IniFormat, QSettings::UserScope, u"Orvandel"_s).fileName());
}

TEST_F(Store, WritesPlainDecimalTextUnderOption) {
    store.WriteSettings(kRecommended);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1\n");
    for (const auto& [key, text] : kRecommended) EXPECT_EQ(store.ReadSetting(key, 99), text) << key;
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s}) << "lock or temporary file left behind";

    store.WriteSettings({{"O2", "10"}});
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=10\nO3=1\nC1=0\nC2=1\nC3=1\n");
}

TEST_F(Store, OddTextsComeBackAsWritten) {
    for (const char* text : {"20.5", " 7 ", "abc", "99999", "", "1,2", "@x", "日本"}) {
        store.WriteSettings({{"O1", text}});
        EXPECT_EQ(store.ReadSetting("O1", 20), text);
        // QSettings must agree, so the store has to quote as Qt does: a bare 1,2 would be read as
        // a list of two.
        EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value(u"Option/O1"_s).toString().toStdString(), text);
    }
}

TEST_F(Store, KeepsEverythingElseInTheFile) {
    // O1 stands in another section too, which must stay "keep". The new O1 goes after the last key
    // of [Option], before the blank line.
    WriteBytes(SettingsFile(), "; written by hand\n[Other]\nO1=keep\n\n[Option]\nO2=7 ; mine\nFoo=bar\n\n[Last]\nX=1\n");
    store.WriteSettings({{"O1", "20"}, {"O2", "500"}});
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(),
              "; written by hand\n[Other]\nO1=keep\n\n[Option]\nO2=500; mine\nFoo=bar\nO1=20\n\n[Last]\nX=1\n");
}

TEST_F(Store, ValuesOfOtherTypesReadAsTextThatIsNoNumber) {
    WriteBytes(SettingsFile(),
               "[Option]\nO1=1,2\nO2=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5fQPoint)\nO3=@Invalid()\nC1=@Point(1 2)\nC2=@@5\n");
    EXPECT_EQ(store.ReadSetting("O1", 20), "1,2");
    // Only the first nine characters are compared, as the escapes after them stand for unprintable
    // bytes.
    EXPECT_EQ(store.ReadSetting("O2", 50).substr(0, 9), "@Variant(");
    EXPECT_EQ(store.ReadSetting("O3", 6), "@Invalid()");
    EXPECT_EQ(store.ReadSetting("C1", 1), "@Point(1 2)");
    // One @ is dropped, since a doubled @ is how the format writes a leading one.
    EXPECT_EQ(store.ReadSetting("C2", 1), "@5");
    for (const char* key : {"O1", "O2", "O3", "C1", "C2"})
        EXPECT_FALSE(SettingInteger16(store.ReadSetting(key, 0))) << key;
}

TEST_F(Store, GarbageFileNeverStopsReadingOrWriting) {
    QByteArray garbage;
    // A fixed formula instead of random bytes, so that a failure repeats.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 7919 + i / 13) % 256);
    garbage += "\n[Option\nO1 = = 5\n\"";
    WriteBytes(SettingsFile(), garbage);
    // The results don't matter here; an exception or a crash is what would fail the test.
    for (const char* key : {"O1", "O2", "O3", "C1", "C2", "C3"}) store.ReadSetting(key, 1);

    store.WriteSettings(kRecommended);
    for (const auto& [key, text] : kRecommended) EXPECT_EQ(store.ReadSetting(key, 99), text) << key;
    EXPECT_TRUE(ReadBytes(SettingsFile()).startsWith(garbage.first(4096)));
}

TEST_F(Store, ReadOnlyFileIsNotReplaced) {
    const QByteArray before = "[Option]\nO1=5\n";
    WriteBytes(SettingsFile(), before);
    // Replacing a file by renaming needs write access to the folder, not to the file, so this mode
    // alone would not stop it.
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    try {
        store.WriteSettings(kRecommended);
        ADD_FAILURE() << "a read-only file was written";
    } catch (const Failure& e) {
        EXPECT_NE(std::string(e.what()).find(SettingsFile().toStdString()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s});
}

// A write that fails half way (disk full, quota) is simulated with a file size
// limit, which holds for root too.
TEST_F(Store, WriteFailingHalfWayLeavesTheOldFileWhole) {
    const QByteArray before = "[Option]\nO1=5\nO2=10\n";
    WriteBytes(SettingsFile(), before);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default. Ignored, it lets the write over the limit fail with an
    // error, so it must be set before the limit.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        // The 4000 digits can't fit into 1024 bytes, whatever else the file holds.
        store.WriteSettings({{"O1", "20"}, {"Long", std::string(4000, '7')}});
    } catch (const Failure&) {
        failed = true;
    }
    // The limit holds for the whole process, so it is lifted before any check can report or
    // return.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_TRUE(failed) << "a failed write was reported as success";
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s});
}

TEST_F(Store, FolderInPlaceOfTheFileReadsAsEmptyAndFailsToWrite) {
    // Makes a folder with the settings file's own name.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    EXPECT_EQ(store.ReadSetting("O1", 20), "20");
    EXPECT_THROW(store.WriteSettings(kRecommended), Failure);
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
}

TEST_F(Store, MissingFolderIsMadeAndPermissionsAreKept) {
    ASSERT_TRUE(QDir(test::ConfigHome()).removeRecursively());
    store.WriteSettings({{"O1", "20"}});
    EXPECT_EQ(store.ReadSetting("O1", 5), "20");

    // QFile::permissions also reports what the current user may do, in separate flags; this mask
    // leaves just the nine owner, group and other bits.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Mode 0640 differs from the usual 0644 and 0600 of new files, so a replacement that forgot to
    // copy the mode would show.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), mode));
    store.WriteSettings({{"O1", "30"}});
    EXPECT_EQ(QFile::permissions(SettingsFile()) & all, mode);
}

}  // namespace
}  // namespace orv
