/*
 * Checks from outside that one copy at a time holds the instance lock. Each test builds a
 * LockEnvironment, which points the XDG variables at temporary folders, then drives InstanceLock
 * objects through TryAcquire, which turns the lock's two answers into one Result. Rival holders
 * are either second objects in the same process or forked children that report over pipes. The
 * later tests put something unsuitable where the lock or its fallback folder belongs and read the
 * reason back from FailureLine and FailureMessage. The environment is process-wide state, so a
 * test that unsets a variable relies on the next LockEnvironment to set it again.
 */
#include "shells/posix/instance_lock.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orv {
namespace {

using namespace Qt::StringLiterals;

// Declare it before the locks of a test: locals die in reverse order, so the locks go first and
// the folders are removed last.
struct LockEnvironment {
    LockEnvironment() {
        // The two folders already exist here, since members are made before the constructor body
        // runs, although they are declared below it.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    }
    QString LockFile() const { return runtime.path() + "/orvandel.lock"; }
    QString Fallback() const { return cache.path() + "/orvandel"; }
    QTemporaryDir runtime, cache;
};

enum class Result { Acquired, HeldByAnother, Failed };

// A plain false from the lock has two meanings, so Failed() is asked right after the attempt to
// tell a lock held elsewhere from one that could not be tried.
Result TryAcquire(InstanceLock& lock) {
    if (lock.TryAcquire()) return Result::Acquired;
    return lock.Failed() ? Result::Failed : Result::HeldByAnother;
}

unsigned ModeOf(const QString& path) {
    struct stat st {};
    // lstat looks at a link itself and not at its target, which lets a test see whether the link
    // or what it points to was touched.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // The mask drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky, so a folder of mode 0700 gives 0700.
    return st.st_mode & 07777;
}

bool Contains(const std::string& text, const QString& part) {
    return text.find(part.toStdString()) != std::string::npos;
}

// The lock file may stay after a release: its presence says nothing about whether the lock is
// held.
TEST(InstanceLock, OneHolderAtATime) {
    LockEnvironment env;
    InstanceLock first, second;
    ASSERT_EQ(TryAcquire(first), Result::Acquired);
    EXPECT_EQ(TryAcquire(second), Result::HeldByAnother);
    first.Release();
    EXPECT_EQ(TryAcquire(second), Result::Acquired);
    EXPECT_TRUE(QFile::exists(env.LockFile()));
}

// A copy that takes the lock in a child process and then ends as asked.
TEST(InstanceLock, IsFreeOnceItsHolderEndsHoweverItEnds) {
    LockEnvironment env;
    const struct {
        const char* how;
        // 0 stands for a normal exit; any other value is the signal the parent sends.
        int signal;
    } endings[] = {{"exits", 0}, {"is killed", SIGKILL}, {"is terminated", SIGTERM}};
    for (const auto& ending : endings) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstanceLock lock;
            const char took = TryAcquire(lock) == Result::Acquired ? 'y' : 'n';
            (void)!::write(ready[1], &took, 1);
            // _exit runs no destructors, so the lock has to come free through the end of the
            // process itself and not through InstanceLock's own clean-up.
            if (ending.signal == 0) ::_exit(0);
            ::pause();
            ::_exit(0);
        }
        char took = 0;
        // Waiting for this byte makes sure the child has made its attempt before the parent tries
        // the lock.
        ASSERT_EQ(::read(ready[0], &took, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(took, 'y') << ending.how;
        // A child that exits by itself may be gone already, so that it holds the lock can be
        // checked just for the ones that pause until signalled.
        if (ending.signal != 0) {
            InstanceLock other;
            EXPECT_EQ(TryAcquire(other), Result::HeldByAnother) << ending.how;
            ::kill(child, ending.signal);
        }
        // The child must be reaped before the next attempt; kill returns without waiting for the
        // process to end, and trying earlier could still find the lock held.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        InstanceLock next;
        EXPECT_EQ(TryAcquire(next), Result::Acquired) << "after the holder " << ending.how;
    }
}

// Twenty copies started at once, before any lock file exists: exactly one runs.
TEST(InstanceLock, OfManyCopiesStartedAtOnceExactlyOneTakesIt) {
    LockEnvironment env;
    // One pipe holds the children back until all are forked, the other collects one letter from
    // each.
    int go[2], answers[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(answers), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 20; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child blocks here and takes a single byte, so the twenty bytes written later
            // release twenty children.
            char start;
            (void)!::read(go[0], &start, 1);
            InstanceLock lock;
            const Result r = TryAcquire(lock);
            const char answer = r == Result::Acquired ? 'a' : r == Result::HeldByAnother ? 'h' : 'f';
            (void)!::write(answers[1], &answer, 1);
            ::pause();  // holds the lock until killed
            ::_exit(0);
        }
        children.push_back(child);
    }
    // One byte per child, written in one call so that they start as close together as possible.
    const std::string starts(children.size(), 's');
    ASSERT_EQ(::write(go[1], starts.data(), starts.size()), ssize_t(starts.size()));
    std::string got;
    // The children stay alive until every answer is in, so the winner still holds the lock when
    // the slowest one tries. Killing them sooner could let a second child acquire it.
    while (got.size() < children.size()) {
        char c;
        ASSERT_EQ(::read(answers[0], &c, 1), 1);
        got += c;
    }
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    for (int fd : {go[0], go[1], answers[0], answers[1]}) ::close(fd);
    // Counting 'h' as well as 'a' catches a loser that reports a failure: 1 + 19 must account for
    // all twenty, leaving no 'f'.
    EXPECT_EQ(std::count(got.begin(), got.end(), 'a'), 1) << got;
    EXPECT_EQ(std::count(got.begin(), got.end(), 'h'), 19) << got;
}

// The bytes in the lock file, even a process number that is alive, must not decide who holds it.
// Both locks end with their round, so the next round also shows that destroying a holder frees the
// lock.
TEST(InstanceLock, WhatTheFileHoldsNeverCounts) {
    LockEnvironment env;
    const struct {
        const char* what;
        // The garbage entry gives its length, 15, because it starts with a zero byte at which a
        // plain C string would end.
        QByteArray bytes;
    } contents[] = {
        {"empty", ""},
        {"garbage", QByteArray("\x00\xff\xfe garbage \n\n\x01", 15)},
        {"a dead process of another host", "12345\norvandel\nsome-other-host\n"},
        {"this very process", QByteArray::number(qint64(::getpid())) + "\norvandel\n"},
    };
    for (const auto& c : contents) {
        QFile f(env.LockFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        InstanceLock lock, second;
        EXPECT_EQ(TryAcquire(lock), Result::Acquired) << c.what;
        EXPECT_EQ(TryAcquire(second), Result::HeldByAnother) << c.what;
    }
}

TEST(InstanceLock, SharedOrMissingRuntimeDirectoryFallsBackToAPrivateCacheFolder) {
    LockEnvironment env;
    ::chmod(QFile::encodeName(env.runtime.path()).constData(), 0777);
    // With mode 0777 others can write to the runtime folder, so it is passed over although the
    // variable still names it.
    EXPECT_EQ(InstanceLock::LockDirectory(), env.Fallback());
    qunsetenv("XDG_RUNTIME_DIR");
    // Asking for the directory also makes it: no lock has been tried yet, but the mode check below
    // needs the folder to exist.
    const QString dir = InstanceLock::LockDirectory();
    EXPECT_EQ(dir, env.Fallback());
    EXPECT_EQ(ModeOf(dir), 0700u);
    InstanceLock lock;
    EXPECT_EQ(TryAcquire(lock), Result::Acquired);
    EXPECT_TRUE(QFile::exists(dir + "/orvandel.lock"));
}

// Without a runtime folder: what stands in place of the fallback folder is
// looked at, never changed, and a folder that is not ours alone is refused.
TEST(InstanceLock, FallbackFolderThatIsNotOursAloneIsRefusedAndLeftAsItIs) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        // Puts the unsuitable thing at the fallback path; elsewhere is a second folder, used as
        // the link's target.
        std::function<void(const QString& fallback, const QString& elsewhere)> make;
        const char* english;
        const char16_t* japanese;
        bool needsRoot;
    } cases[] = {
        {"a link to a folder",
         [](const QString& f, const QString& e) {
             ASSERT_EQ(::symlink(QFile::encodeName(e).constData(), QFile::encodeName(f).constData()), 0);
         },
         "is a symbolic link, not a folder", u"シンボリックリンク", false},
        {"a folder open to others",
         [](const QString& f, const QString&) {
             // mkdir's mode is cut down by the umask, so the chmod after it makes the mode exactly
             // 0755, the number expected in the message.
             ASSERT_EQ(::mkdir(QFile::encodeName(f).constData(), 0755), 0);
             ::chmod(QFile::encodeName(f).constData(), 0755);
         },
         "is open to other users (mode 0755)", u"他のユーザーもアクセスできます", false},
        {"a file",
         [](const QString& f, const QString&) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "is a regular file, not a folder", u"フォルダではなく、通常のファイルです", false},
        {"a folder of another user",
         [](const QString& f, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(f).constData(), 0700), 0);
             // Giving a folder to another user needs privilege, which is why this case is marked
             // needsRoot and passed over otherwise.
             ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 12345, 12345), 0);
         },
         "belongs to user 12345", u"別のユーザー（12345）", true},
    };
    for (const auto& c : cases) {
        if (c.needsRoot && !root) continue;
        LockEnvironment env;
        qunsetenv("XDG_RUNTIME_DIR");
        QTemporaryDir elsewhere;
        ::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755);
        c.make(env.Fallback(), elsewhere.path());
        // For the link case this is the mode of the link itself; its target is checked separately
        // against the 0755 set above.
        const unsigned before = ModeOf(env.Fallback());
        InstanceLock lock;
        EXPECT_EQ(TryAcquire(lock), Result::Failed) << c.what;
        EXPECT_EQ(ModeOf(env.Fallback()), before) << c.what << ": its mode was changed";
        EXPECT_EQ(ModeOf(elsewhere.path()), 0755u) << c.what << ": the link's target was changed";
        // A lock file here would mean that the link had been followed.
        EXPECT_FALSE(QFile::exists(elsewhere.path() + "/orvandel.lock")) << c.what;
        const std::string line = lock.FailureLine();
        EXPECT_TRUE(Contains(line, env.Fallback()) && Contains(line, QString::fromUtf8(c.english))) << line;
        EXPECT_TRUE(Contains(line, u"XDG_RUNTIME_DIR"_s)) << line;
        // The failure line has to stay a single line, whatever it quotes.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        const QString message = lock.FailureMessage();
        EXPECT_TRUE(message.contains(env.Fallback()) && message.contains(QString::fromUtf16(c.japanese)))
            << message.toStdString();
    }
}

TEST(InstanceLock, NoCacheFolderAtAllIsAFailureThatSaysWhy) {
    LockEnvironment env;
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
    QFile cacheFile(home.path() + "/.cache");
    ASSERT_TRUE(cacheFile.open(QIODevice::WriteOnly));
    cacheFile.close();
    qputenv("HOME", QFile::encodeName(home.path()));
    InstanceLock lock;
    const Result result = TryAcquire(lock);
    // HOME is put back before the checks, so that a failed one cannot leave later tests with the
    // temporary folder.
    qputenv("HOME", savedHome);
    EXPECT_EQ(result, Result::Failed);
    const std::string line = lock.FailureLine();
    EXPECT_TRUE(Contains(line, home.path() + "/.cache/orvandel: Not a directory")) << line;
    EXPECT_TRUE(lock.FailureMessage().contains(u"ディレクトリではありません"_s)) << lock.FailureMessage().toStdString();
}

// The runtime folder itself is good here, so no fallback is involved. The text for the link is the
// system's wording of ELOOP, which open gives for a final link when told not to follow it;
// /dev/null is no loop itself.
TEST(InstanceLock, SomethingElseAtTheLockPathIsAFailureThatSaysWhy) {
    const struct {
        const char* what;
        std::function<void(const QByteArray&)> make;
        const char* english;
    } cases[] = {
        {"a folder", [](const QByteArray& p) { ::mkdir(p.constData(), 0700); }, "Is a directory"},
        {"a FIFO", [](const QByteArray& p) { ::mkfifo(p.constData(), 0600); }, "is a FIFO, not a regular file"},
        {"a link", [](const QByteArray& p) { (void)!::symlink("/dev/null", p.constData()); },
         "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        LockEnvironment env;
        c.make(QFile::encodeName(env.LockFile()));
        InstanceLock lock;
        EXPECT_EQ(TryAcquire(lock), Result::Failed) << c.what;
        const std::string line = lock.FailureLine();
        EXPECT_TRUE(Contains(line, env.LockFile()) && Contains(line, QString::fromUtf8(c.english))) << line;
    }
}

}  // namespace
}  // namespace orv
