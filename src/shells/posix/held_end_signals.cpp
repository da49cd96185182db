/*
 * Installs a noting handler on construction and restores the old actions on destruction; g_noted
 * links the two, 0 meaning none yet.
 */
#include "shells/posix/held_end_signals.h"

#include <atomic>

namespace orv {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_noted{0};
static_assert(std::atomic<int>::is_always_lock_free, "written by a signal handler");

void Note(int signal) {
    int none = 0;
    // Succeeds only while g_noted is 0: SIGINT after SIGTERM leaves SIGTERM noted.
    g_noted.compare_exchange_strong(none, signal);
}

}  // namespace

HeldEndSignals::HeldEndSignals() {
    struct sigaction note {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        sigaction(kEndSignals[i], nullptr, &m_old[i]);
        if (m_old[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &note, nullptr);
    }
}

HeldEndSignals::~HeldEndSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kEndSignals[i], &m_old[i], nullptr);
    // Must follow the restoring loop, or Note would catch the raised signal again.
    if (const int signal = g_noted.exchange(0)) raise(signal);
}

}  // namespace orv
