#pragma once

#include "shells/posix/tick_source.h"
#include "shells/x11/resume_clock.h"

namespace orv {

// Real time, with the host's pauses left out (ResumeClock).
class RealTicks : public TickSource {
public:
    RealTicks();
    int32_t Now() override { return m_clock.Now(); }
    // A stop and resume interrupts the sleep; the rest is slept after it.
    void Sleep(int milliseconds) override { SleepMilliseconds(milliseconds); }
    void PaceFrame() override { m_pause.Sleep(kFramePauseMs); }
    bool BeginPause() override {
        m_pause.Begin();
        return true;
    }

private:
    ResumeClock m_clock;
    FramePause m_pause;
};

}  // namespace orv
