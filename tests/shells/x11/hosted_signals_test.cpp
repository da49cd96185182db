#include <csignal>
#include <thread>

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include "shells/x11/hosted_signals.h"

namespace orv {
namespace {

// A host that stops the saver must see it end by the signal it sent, not
// exit with a status: XScreenSaver logs an exit with status 0 after its
// SIGTERM as an abnormal end.
class HostedSignals : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(HostedSignals, EndTheProcessByThatSignal) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            InstallHostedSignals();
            raise(signal);
            std::_Exit(7);  // the signal let it go on
        },
        ::testing::KilledBySignal(signal), "");
}

// The signal reaches whichever thread does not block it: a drawing thread.
TEST_P(HostedSignals, EndTheProcessFromAnotherThread) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            InstallHostedSignals();
            std::thread drawing([] {
                for (;;) pause();
            });
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signal);
            pthread_sigmask(SIG_BLOCK, &only, nullptr);
            kill(getpid(), signal);
            sleep(5);
            std::_Exit(7);
        },
        ::testing::KilledBySignal(signal), "");
}

// Even one that the starter ignored, as a shell does SIGINT for a job in the
// background.
TEST_P(HostedSignals, EndTheProcessWhenTheStarterIgnoredThem) {
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            std::signal(signal, SIG_IGN);
            InstallHostedSignals();
            raise(signal);
            std::_Exit(7);
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(TermIntHup, HostedSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace orv
