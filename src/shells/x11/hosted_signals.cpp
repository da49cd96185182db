#include "shells/x11/hosted_signals.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace orv {

namespace {

std::atomic<unsigned> g_resumes{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the SIGCONT count is written by a signal handler");

// Nothing is left to tidy: the X server drops our resources and shared memory
// with the connection, and the segments were marked for removal when made.
// So the process dies at once by the signal that asked, as the convention
// is: the default action back, the signal raised again (held until the
// handler returns, then taken), and the host sees an end by that signal,
// not an exit.
void EndAtOnce(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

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
    for (int s : {SIGTERM, SIGINT, SIGHUP}) Install(s, EndAtOnce);
    Install(SIGCONT, CountResume);
    Install(SIGPIPE, SIG_IGN);
}

unsigned ResumeCount() { return g_resumes.load(std::memory_order_relaxed); }

}  // namespace orv
