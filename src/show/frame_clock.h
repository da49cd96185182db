#pragma once

#include <cstdint>

namespace orv {

// The show's sense of time, from tick counter readings: how long the show has
// run, how long the previous frame took end to end, and how much of it was
// the show's own work.
struct FrameClock {
    int32_t ShowClock = 0;       // ms since the show began; stops past kLastShowClockThreshold
    int32_t FrameStartTick = 0;  // the tick at the start of this frame
    int32_t LastFrameTick = 0;   // the tick at the previous copy to the screen
    int32_t StepTime = 0;        // ms from the previous copy to this one; the steps consume it
    double LoadRatio = 0;        // busy / (busy + 5), busy the ms from the frame's start to its copy
};

// At the start of a frame.
inline void StartFrameClock(FrameClock& clock, int32_t now) { clock.FrameStartTick = now; }

// Right after the copy to the screen: StepTime, LastFrameTick, ShowClock and
// LoadRatio from the tick counter's reading now.
void UpdateFrameClock(FrameClock& clock, int32_t now);

// Milliseconds from one tick reading to a later one, across the 32-bit wrap.
int32_t TickDifference(int32_t later, int32_t earlier);

// ShowClock stops growing once past the last threshold that reads it.
inline constexpr int32_t kLastShowClockThreshold = 35000;

}  // namespace orv
