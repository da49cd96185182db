/*
 * Checks how settings are read from and saved to the user's ini file, mostly by writing raw bytes,
 * calling IniSettingsStore and comparing the bytes that result. The Store fixture empties the
 * private config folder before each test, so a test can also list that folder to find lock or
 * temporary files left by a save. Two promises run through the tests: reading falls back to the
 * caller's default when the file can't be used, and a save either succeeds or throws with the old
 * file whole. The harder cases bring in a FIFO, devices, a size limit, a signal, a rival writer
 * and a full file system.
 */
#include "shells/posix/settings_store.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "base/failure.h"
#include "base/setting_text.h"
#include "shells/posix/settings_file.h"
#include "support/config_home.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;

using test::ReadBytes;
using test::SettingsFile;
using test::WriteBytes;

class Store : public ::testing::Test {
protected:
    // The folder is removed and made again, so nothing a former test left can be read. One test
    // also calls this by hand between its cases.
    void SetUp() override {
        QDir(test::ConfigHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(test::ConfigHome()));
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot is noticed.
    static QStringList FilesInConfigHome() { return QDir(test::ConfigHome()).entryList(QDir::Files | QDir::Hidden); }

    IniSettingsStore store;
};

// Tests read these back with 99 as the default, a number not among the values, so a key that was
// lost on the way shows up.
const std::vector<std::pair<std::string, std::string>> kRecommended = {{"O1", "20"}, {"O2", "500"}, {"O3", "1"},
                                                                       {"C1", "0"},  {"C2", "1"},   {"C3", "1"}};

// The default comes back as text, sign included: -7 gives "-7". Reading must not create the file
// either.
TEST_F(Store, EmptyStoreGivesTheDefaultsAsDecimalText) {
    const struct {
        const char* key;
        int value;
        const char* text;
    } cases[] = {{"O1", 20, "20"}, {"O2", 50, "50"}, {"O3", 6, "6"}, {"C1", 1, "1"}, {"C3", 0, "0"}, {"O1", -7, "-7"}};
    for (const auto& c : cases) EXPECT_EQ(store.ReadSetting(c.key, c.value), c.text) << c.key;
    EXPECT_FALSE(QFile::exists(SettingsFile())) << "reading made the file";
}

TEST_F(Store, FileIsWhereQSettingsKeepsTheUserIniFileOfTheOrganization) {
    EXPECT_EQ(store.FileName(), SettingsFile());
    // QSettings is asked for its own path, so the two agree by comparison and not through a path
    // spelled out here.
    EXPECT_EQ(store.FileName(), QSettings(QSettings::IniFormat, QSettings::UserScope, u"Orvandel"_s).fileName());
}

TEST_F(Store, WritesPlainDecimalTextUnderOption) {
    store.WriteSettings(kRecommended);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1\n");
    for (const auto& [key, text] : kRecommended) EXPECT_EQ(store.ReadSetting(key, 99), text) << key;
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s}) << "lock or temporary file left behind";

    // A save of one key rewrites that line in place; the other five keep their text and their
    // order.
    store.WriteSettings({{"O2", "10"}});
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=10\nO3=1\nC1=0\nC2=1\nC3=1\n");
}

// Some of these mean something to the ini format: a comma makes a list, a leading @ marks a typed
// value and outer spaces are trimmed. QSettings reads each one back as well, so the escaping has
// to be its own and not just one this store understands.
TEST_F(Store, OddTextsComeBackAsWritten) {
    for (const char* text : {"20.5", " 7 ", "abc", "99999", "", "1,2", "@x", "日本"}) {
        store.WriteSettings({{"O1", text}});
        EXPECT_EQ(store.ReadSetting("O1", 20), text);
        EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value(u"Option/O1"_s).toString().toStdString(), text);
    }
}

TEST_F(Store, KeepsEverythingElseInTheFile) {
    WriteBytes(SettingsFile(),
               "; written by hand\n[Other]\nO1=keep\n\n[Option]\nO2=7 ; mine\nFoo=bar\n\n[Last]\nX=1\n");
    // O2 is replaced in place and the space before its comment goes with the old value, so "7 ;
    // mine" becomes "500; mine". O1 is missing from [Option], so it is added after Foo=bar, before
    // the blank line; the O1 under [Other] is not touched.
    store.WriteSettings({{"O1", "20"}, {"O2", "500"}});
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(),
              "; written by hand\n[Other]\nO1=keep\n\n[Option]\nO2=500; mine\nFoo=bar\nO1=20\n\n[Last]\nX=1\n");
}

// A typed value is handed on as its raw text and so fails as a number, where a converted one might
// pass. Only the doubled @ is undone: "@@5" reads as "@5".
TEST_F(Store, ValuesOfOtherTypesReadAsTextThatIsNoNumber) {
    WriteBytes(
        SettingsFile(),
        "[Option]\nO1=1,2\nO2=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5fQPoint)\nO3=@Invalid()\nC1=@Point(1 2)\nC2=@@5\n");
    EXPECT_EQ(store.ReadSetting("O1", 20), "1,2");
    // Only the first nine characters, "@Variant(", are compared, because escaped binary data
    // follows them.
    EXPECT_EQ(store.ReadSetting("O2", 50).substr(0, 9), "@Variant(");
    EXPECT_EQ(store.ReadSetting("O3", 6), "@Invalid()");
    EXPECT_EQ(store.ReadSetting("C1", 1), "@Point(1 2)");
    EXPECT_EQ(store.ReadSetting("C2", 1), "@5");
    for (const char* key : {"O1", "O2", "O3", "C1", "C2"})
        EXPECT_FALSE(SettingInteger16(store.ReadSetting(key, 0))) << key;
}

TEST_F(Store, GarbageFileNeverStopsReadingOrWriting) {
    QByteArray garbage;
    // A formula in place of random numbers gives the same bytes on each run.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 7919 + i / 13) % 256);
    // The tail holds a section header without its bracket and a quote that never closes, right
    // where a save has to add its own section.
    garbage += "\n[Option\nO1 = = 5\n\"";
    WriteBytes(SettingsFile(), garbage);
    // The results don't matter here, just that each call returns.
    for (const char* key : {"O1", "O2", "O3", "C1", "C2", "C3"}) store.ReadSetting(key, 1);

    store.WriteSettings(kRecommended);
    for (const auto& [key, text] : kRecommended) EXPECT_EQ(store.ReadSetting(key, 99), text) << key;
    // The comparison covers the 4096 generated bytes; the malformed tail is left out of it.
    EXPECT_TRUE(ReadBytes(SettingsFile()).startsWith(garbage.first(4096)));
}

// Renaming a new file over an old one needs write access to the folder and not to the file, so the
// file's own mode has to be respected on purpose.
TEST_F(Store, ReadOnlyFileIsNotReplaced) {
    const QByteArray before = "[Option]\nO1=5\n";
    WriteBytes(SettingsFile(), before);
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
    // By default SIGXFSZ kills a process that writes past the limit; ignored, it lets the write
    // fail with an error that the store can report.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard one stays, so the saved value can be set again
    // without privilege.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        // The old file has 20 bytes and the new text over 4000, so the write passes the 1024-byte
        // limit part of the way through.
        store.WriteSettings({{"O1", "20"}, {"Long", std::string(4000, '7')}});
    } catch (const Failure&) {
        // The outcome is kept in a flag so that the limit and the handler are restored before
        // gtest reports anything, which may itself write to a file.
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_TRUE(failed) << "a failed write was reported as success";
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s});
}

// SIGTERM in the middle of a save, here while the new text is made: the save
// ends whole, nothing of it is left beside the file, and the process dies by
// the signal.
TEST_F(Store, ASignalDuringASaveEndsTheProcessAfterItWithNothingLeftBeside) {
    WriteBytes(SettingsFile(), "[Option]\nO1=5\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The edit function is called directly because its callback runs in the middle of a save,
        // the one point where the signal can be raised at a known time.
        EditSettingsFile(SettingsFile(), [](const QByteArray&) {
            ::raise(SIGTERM);
            // This line is reached only if the signal is held back; the new text must still be
            // saved before the process dies.
            return std::optional<QByteArray>("[Option]\nO1=9\n");
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the signal were swallowed, the child would go on to _exit(0) and count as a normal exit,
    // which this rejects.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_EQ(ReadBytes(SettingsFile()), "[Option]\nO1=9\n");
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s});
}

TEST_F(Store, FolderInPlaceOfTheFileReadsAsEmptyAndFailsToWrite) {
    // mkpath on the file's own path puts a folder where the ini file belongs.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    EXPECT_EQ(store.ReadSetting("O1", 20), "20");
    EXPECT_THROW(store.WriteSettings(kRecommended), Failure);
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
}

TEST_F(Store, MissingFolderIsMadeAndPermissionsAreKept) {
    ASSERT_TRUE(QDir(test::ConfigHome()).removeRecursively());
    store.WriteSettings({{"O1", "20"}});
    EXPECT_EQ(store.ReadSetting("O1", 5), "20");

    // QFile::permissions also reports what the current user may do, as extra flags. This mask
    // keeps the nine owner, group and other bits so that the comparison is fair.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), mode));
    store.WriteSettings({{"O1", "30"}});
    EXPECT_EQ(QFile::permissions(SettingsFile()) & all, mode);
}

// Bounded waiting: a read that blocks ends the test program instead of hanging it.
class Deadline {
public:
    // A process has one alarm, so a second Deadline inside the first would replace it.
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    // Cancels the alarm on each way out of the block, an early return from a failed ASSERT
    // included; otherwise it would end a later test.
    ~Deadline() { ::alarm(0); }
};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Opening a FIFO without a writer can block and /dev/zero never ends, so the kind and size of the
// file must be settled before it is read to the end. For each case the reads give defaults, the
// trouble is named and a save is refused.
TEST_F(Store, AnythingButARegularFileOfAtMostOneMebibyteReadsAsDefaultsAndIsNeverReplaced) {
    const QByteArray path = Native(SettingsFile());
    // The case one byte over the limit takes its filler from here: "[Option]\nO1=7\n" is 14 bytes,
    // and 14 + (1048576 - 13) = 1048577.
    const QByteArray big(10 << 20, 'x');
    const struct {
        const char* what;
        std::function<void()> make;
        StoreTrouble::Reason reason;
        const char* english;
        const char16_t* japanese;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }, StoreTrouble::Reason::NotRegularFile,
         "it is a FIFO, not a regular file", u"名前付きパイプ"},
        {"a link to /dev/urandom", [&] { ASSERT_EQ(::symlink("/dev/urandom", path.constData()), 0); },
         StoreTrouble::Reason::NotRegularFile, "it is a character device", u"デバイス"},
        {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0); },
         StoreTrouble::Reason::NotRegularFile, "it is a character device", u"デバイス"},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.constData(), 0700), 0); }, StoreTrouble::Reason::NotRegularFile,
         "it is a folder", u"フォルダ"},
        {"a 10 MB file", [&] { WriteBytes(SettingsFile(), "[Option]\nO1=7\n" + big); }, StoreTrouble::Reason::TooLarge,
         "larger than 1 MiB", u"大きすぎます"},
        {"one byte over 1 MiB", [&] { WriteBytes(SettingsFile(), "[Option]\nO1=7\n" + big.first((1 << 20) - 13)); },
         StoreTrouble::Reason::TooLarge, "larger than 1 MiB", u"大きすぎます"},
    };
    for (const auto& c : cases) {
        // gtest calls this once per test, so it is called again here to give each case an empty
        // folder.
        SetUp();
        c.make();
        struct stat before {};
        ASSERT_EQ(::lstat(path.constData(), &before), 0);
        {
            const Deadline deadline(10);
            // Both large files hold O1=7, so a store that read their beginning would answer 7 and
            // not 20.
            for (const auto& [key, value] : {std::pair{"O1", 20}, {"O2", 50}, {"C3", 1}})
                EXPECT_EQ(store.ReadSetting(key, value), std::to_string(value)) << c.what;
            const std::optional<StoreTrouble> trouble = store.ReadTrouble();
            ASSERT_TRUE(trouble) << c.what;
            EXPECT_EQ(trouble->reason, c.reason) << c.what;
            const std::string english = trouble->English();
            EXPECT_NE(english.find("cannot read the settings file " + path.toStdString() + ": "), std::string::npos)
                << english;
            EXPECT_NE(english.find(c.english), std::string::npos) << english;
            EXPECT_TRUE(trouble->Japanese().contains(QString::fromUtf16(c.japanese)))
                << trouble->Japanese().toStdString();

            try {
                store.WriteSettings(kRecommended);
                ADD_FAILURE() << c.what << " was replaced";
            } catch (const StoreError& e) {
                EXPECT_EQ(e.trouble.reason, c.reason) << c.what;
            }
        }
        struct stat after {};
        // lstat again, so for the links it is the link that must be unchanged and not the device
        // behind it.
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        // A file renamed into place would have another inode number, even with the same mode and
        // size.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
        ::unlink(path.constData());
        ::rmdir(path.constData());
    }
}

TEST_F(Store, FileOfExactlyOneMebibyteIsStillRead) {
    const QByteArray head = "[Option]\n; ", tail = "\nO1=7\n";
    // The head is 11 bytes and the tail 6, so the filler is 1048576 - 17 = 1048559 bytes, all on
    // one comment line. O1 comes after it, so it is found only if the file is read to its end.
    const QByteArray data = head + QByteArray((1 << 20) - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(data.size(), 1 << 20);
    WriteBytes(SettingsFile(), data);
    EXPECT_EQ(store.ReadSetting("O1", 20), "7");
    EXPECT_FALSE(store.ReadTrouble());
}

TEST_F(Store, LinkToARegularFileIsFollowedAndItsTargetReplaced) {
    QTemporaryDir dotfiles;
    const QString target = dotfiles.path() + u"/Orvandel.ini"_s;
    WriteBytes(target, "[Option]\nO1=9\n");
    ASSERT_EQ(::symlink(Native(target).constData(), Native(SettingsFile()).constData()), 0);
    EXPECT_EQ(store.ReadSetting("O1", 20), "9");
    store.WriteSettings({{"O1", "30"}});
    EXPECT_TRUE(QFileInfo(SettingsFile()).isSymLink()) << "the link was replaced by a file";
    EXPECT_EQ(ReadBytes(target), QByteArray("[Option]\nO1=30\n"));
    // The save works beside the target here, so this folder too must hold no lock or temporary
    // file.
    EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Orvandel.ini"_s});
}

TEST_F(Store, AWriterWaitsForTheOtherAndLeavesNoLockBehind) {
    // Another writer holds the lock beside the file for a moment.
    const QByteArray lockPath = Native(SettingsFile() + u".lock"_s);
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file and not to the process, so this descriptor shuts out the
    // store's own although both are in one process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread other([&] {
        // The name is removed while the lock is still held, then the descriptor is closed. A save
        // that had opened the old lock file is left with one that no longer has a name.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::unlink(lockPath.constData());
        ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    store.WriteSettings({{"O1", "30"}});
    const auto waited = std::chrono::steady_clock::now() - start;
    other.join();
    // The thread may begin its sleep before the clock is read, so 250 ms is asked for and not the
    // full 300.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_EQ(store.ReadSetting("O1", 20), "30");
    EXPECT_EQ(FilesInConfigHome(), QStringList{u"Orvandel.ini"_s});
}

// A save onto a full file system: a small tmpfs over the settings folder, in a
// mount namespace of this test program's own. Needs the right to mount.
TEST_F(Store, SaveOntoAFullFileSystemSaysThereIsNoSpaceAndLeavesTheOldFileWhole) {
    if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no mount namespace: " << std::strerror(errno);
    // Mounts can be shared between namespaces. Making them all private first keeps the tmpfs below
    // from appearing outside this process.
    ASSERT_EQ(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    const QByteArray home = Native(test::ConfigHome());
    if (::mount("tmpfs", home.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    const QByteArray before = "[Option]\nO1=5\nO2=10\n";
    // The old file must be written before the filler takes the rest of the 64 KiB.
    WriteBytes(SettingsFile(), before);
    {
        QFile filler(test::ConfigHome() + u"/filler"_s);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // flush sends each block to the system at once. Without it QFile could go on accepting
        // data into its buffer after the space had run out.
        while (filler.write(block) == block.size() && filler.flush()) {}
    }
    try {
        store.WriteSettings(kRecommended);
        ADD_FAILURE() << "a save onto a full disk was reported as success";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.trouble.error, ENOSPC);
        EXPECT_NE(std::string(e.what()).find(SettingsFile().toStdString() + ": No space left on device"),
                  std::string::npos)
            << e.what();
        EXPECT_TRUE(e.trouble.Japanese().contains(u"デバイスに空き領域がありません"_s))
            << e.trouble.Japanese().toStdString();
    }
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    QStringList files = FilesInConfigHome();
    // The sort goes by character code, so the capital O comes before the small f in the expected
    // list.
    files.sort();
    EXPECT_EQ(files, (QStringList{u"Orvandel.ini"_s, u"filler"_s})) << "a lock or temporary file was left behind";
    // Takes the tmpfs off again, since the process stays in its new namespace and later tests use
    // the folder underneath.
    ASSERT_EQ(::umount2(home.constData(), MNT_DETACH), 0);
}

// The samples cover each kind of reason: System carries an error number, NotRegularFile a file
// type, and the others leave both at 0.
TEST(StoreTroubleText, EachMessageIsInOneLanguage) {
    using Reason = StoreTrouble::Reason;
    using Step = StoreTrouble::Step;
    const QString path = u"/home/someone/.config/Orvandel.ini"_s;
    const StoreTrouble troubles[] = {
        {Step::Read, Reason::System, EACCES, 0, path},  {Step::Read, Reason::NotRegularFile, 0, S_IFIFO, path},
        {Step::Read, Reason::TooLarge, 0, 0, path},     {Step::MakeFolder, Reason::System, ENOTDIR, 0, path},
        {Step::Lock, Reason::Busy, 0, 0, path},         {Step::Write, Reason::System, ENOSPC, 0, path},
        {Step::Write, Reason::System, EDQUOT, 0, path}, {Step::Replace, Reason::System, EROFS, 0, path},
        {Step::Replace, Reason::Damaged, 0, 0, path},   {Step::Write, Reason::System, EHWPOISON, 0, path},
    };
    for (const StoreTrouble& t : troubles) {
        // Past the path, no Latin word but the size unit and an error's symbolic name.
        QString japanese = t.Japanese();
        // The path, the unit and the symbolic name are Latin in either language, so they are taken
        // out before the search for stray English words.
        japanese.remove(path).remove(u"MiB"_s).remove(u"EHWPOISON"_s);
        EXPECT_FALSE(japanese.contains(QRegularExpression(u"[A-Za-z]"_s))) << t.Japanese().toStdString();
        const std::string english = t.English();
        EXPECT_NE(english.find(path.toStdString()), std::string::npos) << english;
        // Anything outside the space-to-tilde range fails, which rules out Japanese text and line
        // breaks alike.
        EXPECT_FALSE(QString::fromStdString(english).contains(QRegularExpression(u"[^\\x20-\\x7e]"_s))) << english;
        // "Unknown error" is the C library's text for a number it can't name, and it would tell
        // the user nothing.
        EXPECT_EQ(english.find("Unknown error"), std::string::npos) << english;
    }
}

}  // namespace
}  // namespace orv
