#pragma once

#include <cstdint>

#include "shells/x11/resume_clock.h"
#include "show/host.h"

namespace orv {

// The hosted show's time: its tick counter, the pause that ends each frame,
// and a plain wait.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual int32_t Now() = 0;
    virtual void PaceFrame() { Sleep(kFramePauseMs); }
    virtual void Sleep(int milliseconds) = 0;
    // Start-up is done and the first frame begins.
    virtual void ShowStarted() {}
};

// Real time, with the host's pauses left out (ResumeClock).
class RealTicks : public TickSource {
public:
    RealTicks();
    int32_t Now() override { return m_clock.Now(); }
    void Sleep(int milliseconds) override;

private:
    ResumeClock m_clock;
};

}  // namespace orv
