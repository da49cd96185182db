#include "shells/x11/hosted_signals.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

#include "shells/posix/process_end.h"

namespace orv {

namespace {

std::atomic<unsigned> g_resumes{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the SIGCONT count is written by a signal handler");

void CountResume(int) { g_resumes.fetch_add(1, std::memory_order_relaxed); }

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallHostedSignals() {
    // Nothing is left to tidy: the X server drops our resources and shared
    // memory with the connection, and the segments were marked for removal
    // when made.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) Install(s, DieBySignal);
    Install(SIGCONT, CountResume);
    Install(SIGPIPE, SIG_IGN);
}

unsigned ResumeCount() { return g_resumes.load(std::memory_order_relaxed); }

}  // namespace orv
