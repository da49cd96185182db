/*
 * Tests how the launch arguments choose a mode and what happens to toolkit messages while the
 * program starts. The argument tests call plain functions on short texts. The ToolkitStart tests
 * watch messages from outside: one through a handler installed beforehand, the other through a
 * pipe on a child's standard error, because the fatal path ends the process it runs in.
 */
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>
#include <QStringList>

#include "shells/qt/entry.h"
#include "shells/qt/toolkit_start.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;

// Nothing is trimmed before the two characters are taken: "/s:1234" gives "/S" and Show, while "
// /S" gives " /" and falls to Options, as does any text whose switch is neither "/S" nor "/P".
TEST(Entry, SwitchIsTheFirstTwoCharactersUpperCased) {
    const struct {
        const char* text;
        LaunchMode mode;
        const char* sw;
    } cases[] = {
        {"/s", LaunchMode::Show, "/S"},         {"/S", LaunchMode::Show, "/S"},
        {"/s:1234", LaunchMode::Show, "/S"},    {"/Saver", LaunchMode::Show, "/S"},
        {"/p 1234", LaunchMode::Preview, "/P"}, {"/P", LaunchMode::Preview, "/P"},
        {"/c:1234", LaunchMode::Options, "/C"}, {"", LaunchMode::Options, ""},
        {" /S", LaunchMode::Options, " /"},     {"/", LaunchMode::Options, "/"},
        {"-s", LaunchMode::Options, "-S"},      {"/x", LaunchMode::Options, "/X"},
        {"S/", LaunchMode::Options, "S/"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SwitchOf(text), QString::fromUtf8(c.sw)) << c.text;
        EXPECT_EQ(ModeOf(text), c.mode) << c.text;
    }
}

// The arguments are joined with one blank, and a blank inside an argument stays, so " /S" still
// reaches SwitchOf with its leading blank.
TEST(Entry, ArgumentTextJoinsTheArgumentsAfterTheProgram) {
    char prog[] = "orvandel", a[] = "/p", b[] = "1234", blankS[] = " /S";
    char* twoArgs[] = {prog, a, b};
    char* blankFirst[] = {prog, blankS};
    char* none[] = {prog};
    EXPECT_EQ(ArgumentText(3, twoArgs), QStringLiteral("/p 1234"));
    EXPECT_EQ(ArgumentText(2, blankFirst), QStringLiteral(" /S"));
    EXPECT_EQ(ArgumentText(1, none), QString());
}

QStringList g_forwarded;
void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { g_forwarded << message; }

TEST(ToolkitStart, HoldsWhatTheToolkitSaysUntilItIsUpOrQuiet) {
    // Must come before any ToolkitStart is made, since the held messages are expected to reach the
    // handler that was in place by then.
    const QtMessageHandler saved = qInstallMessageHandler(&Capture);
    g_forwarded.clear();
    {
        ToolkitStart start;
        qWarning("while starting");
        EXPECT_TRUE(g_forwarded.isEmpty());
        start.Started();
        EXPECT_EQ(g_forwarded, QStringList{u"while starting"_s});
        qWarning("once up");
    }
    {
        ToolkitStart start;
        start.Quiet();
        // After Quiet this text is lost for good: neither the end of the block nor the later
        // warning brings it out.
        qWarning("dropped");
    }
    qWarning("after");
    qInstallMessageHandler(saved);
    EXPECT_EQ(g_forwarded, (QStringList{u"while starting"_s, u"once up"_s, u"after"_s}));
}

// The toolkit's fatal message while it starts becomes one line and status 1,
// not an abort.
TEST(ToolkitStart, AFatalStartIsOneLineNamingTheDisplayAndStatusOne) {
    const struct {
        const char* display;
        const char* line;
    } cases[] = {
        {nullptr, "orvandel: cannot open a display: DISPLAY is not set\n"},
        {":4711", "orvandel: cannot open the display \":4711\"\n"},
    };
    for (const auto& c : cases) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        // qFatal ends its process, so it runs in a child and the parent judges the output and the
        // status.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 2);
            qputenv("QT_QPA_PLATFORM", "xcb");
            if (c.display)
                qputenv("DISPLAY", c.display);
            else
                qunsetenv("DISPLAY");
            ToolkitStart start;
            // Held, then discarded: the expected output is the single line about the display,
            // without this text.
            qWarning("qt.qpa.xcb: could not connect to display");
            qFatal("This application failed to start");
        }
        ::close(out[1]);
        std::string text;
        char buffer[256];
        // The loop ends at end of file, which comes only when no process holds the write end; the
        // parent therefore closes its own copy first.
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An abort would end the child by a signal and make WIFEXITED false.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        EXPECT_EQ(text, c.line);
    }
}

}  // namespace
}  // namespace orv
