#pragma once

#include <csignal>

namespace orv {

// While one lives, SIGTERM, SIGINT and SIGHUP are noted instead of acted on,
// whichever thread they reach; at its end the actions are back and the first
// signal noted is raised again, so the process still ends by the signal it
// got, only after the work in between is whole. A signal its starter ignored
// stays ignored. One at a time, for short work only: a save, not a wait.
class HeldEndSignals {
public:
    HeldEndSignals();
    ~HeldEndSignals();
    HeldEndSignals(const HeldEndSignals&) = delete;
    HeldEndSignals& operator=(const HeldEndSignals&) = delete;

private:
    struct sigaction m_old[3];
};

}  // namespace orv
