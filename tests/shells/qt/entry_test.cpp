#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "shells/qt/entry.h"
#include "shells/qt/instance_lock.h"

namespace orv {
namespace {

TEST(Entry, SwitchIsTheFirstTwoCharactersUpperCased) {
    const struct { const char* text; LaunchMode mode; const char* sw; } cases[] = {
        {"/s", LaunchMode::Show, "/S"},        {"/S", LaunchMode::Show, "/S"},
        {"/s:1234", LaunchMode::Show, "/S"},   {"/Saver", LaunchMode::Show, "/S"},
        {"/p 1234", LaunchMode::Preview, "/P"}, {"/P", LaunchMode::Preview, "/P"},
        {"/c:1234", LaunchMode::Options, "/C"}, {"", LaunchMode::Options, ""},
        {" /S", LaunchMode::Options, " /"},    {"/", LaunchMode::Options, "/"},
        {"-s", LaunchMode::Options, "-S"},     {"/x", LaunchMode::Options, "/X"},
        {"S/", LaunchMode::Options, "S/"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SwitchOf(text), QString::fromUtf8(c.sw)) << c.text;
        EXPECT_EQ(ModeOf(text), c.mode) << c.text;
    }
}

TEST(Entry, ArgumentTextJoinsTheArgumentsAfterTheProgram) {
    char prog[] = "orvandel", a[] = "/p", b[] = "1234", blankS[] = " /S";
    char* twoArgs[] = {prog, a, b};
    char* blankFirst[] = {prog, blankS};
    char* none[] = {prog};
    EXPECT_EQ(ArgumentText(3, twoArgs), QStringLiteral("/p 1234"));
    EXPECT_EQ(ArgumentText(2, blankFirst), QStringLiteral(" /S"));
    EXPECT_EQ(ArgumentText(1, none), QString());
}

struct LockEnvironment {
    LockEnvironment() {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    }
    QTemporaryDir runtime, cache;
};

TEST(InstanceLock, OneHolderAtATime) {
    LockEnvironment env;
    InstanceLock first, second;
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_TRUE(QFile::exists(env.runtime.path() + "/orvandel.lock"));
}

TEST(InstanceLock, SharedOrMissingRuntimeDirectoryFallsBackToAPrivateCacheFolder) {
    LockEnvironment env;
    ::chmod(QFile::encodeName(env.runtime.path()).constData(), 0777);
    EXPECT_EQ(InstanceLock::LockDirectory(), env.cache.path() + "/orvandel");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString dir = InstanceLock::LockDirectory();
    EXPECT_EQ(dir, env.cache.path() + "/orvandel");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    InstanceLock lock;
    EXPECT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(QFile::exists(dir + "/orvandel.lock"));
}

}  // namespace
}  // namespace orv
