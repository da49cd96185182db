#pragma once

#include <cstdint>

#include "shells/posix/tick_source.h"

namespace orv {

// The headless runner's clock for a shell's probe: every frame's pause, and
// the start-up before the first, lasts frameMs, and a sleep what it asks
// for, so a probe's frames are the runner's frames.
class SteppedTicks : public TickSource {
public:
    explicit SteppedTicks(int frameMs) : m_frameMs(frameMs) {}
    int32_t Now() override { return static_cast<int32_t>(m_now); }
    void PaceFrame() override { m_now += static_cast<uint32_t>(m_frameMs); }
    void Sleep(int milliseconds) override { m_now += static_cast<uint32_t>(milliseconds); }
    void ShowStarted() override { m_now += static_cast<uint32_t>(m_frameMs); }

private:
    int m_frameMs;
    uint32_t m_now = 0;
};

}  // namespace orv
