#include "shells/posix/held_end_signals.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

namespace orv {
namespace {

// A child raises the signal while the hold lives, tells that it went on past
// it, and ends the hold: it must die by that signal then, or, where its
// starter ignored it, end as usual.
TEST(HeldEndSignals, ASignalWaitsForTheHoldsEndAndThenEndsTheProcessByItself) {
    const struct {
        int signal;
        bool ignored;
    } cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGHUP, false}, {SIGHUP, true}, {SIGINT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << strsignal(c.signal) << (c.ignored ? ", ignored" : ""));
        int went_on[2];
        ASSERT_EQ(::pipe(went_on), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignored) std::signal(c.signal, SIG_IGN);
            {
                const HeldEndSignals held;
                ::raise(c.signal);
                (void)!::write(went_on[1], "y", 1);
            }
            ::_exit(7);
        }
        ::close(went_on[1]);
        char mark = 0;
        EXPECT_EQ(::read(went_on[0], &mark, 1), 1) << "the signal did not wait for the hold's end";
        ::close(went_on[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        }
    }
}

}  // namespace
}  // namespace orv
