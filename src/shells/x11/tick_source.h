#pragma once

#include "shells/posix/tick_source.h"
#include "shells/x11/resume_clock.h"

namespace orv {

// Real time, with the host's pauses left out (ResumeClock).
// A stop and resume interrupts a sleep; the rest is slept after it.
class RealTicks : public RealSleeps {
public:
    RealTicks();
    int32_t Now() override { return m_clock.Now(); }

private:
    ResumeClock m_clock;
};

}  // namespace orv
