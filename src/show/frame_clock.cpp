#include "show/frame_clock.h"

namespace orv {

int32_t TickDifference(int32_t later, int32_t earlier) {
    // The tick counter wraps after 49.7 days; modulo 2^32 the difference is exact.
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

void UpdateFrameClock(FrameClock& clock, int32_t now) {
    clock.StepTime = TickDifference(now, clock.LastFrameTick);
    clock.LastFrameTick = now;
    // Past every threshold nothing reads ShowClock any more, and letting it grow
    // would overflow after 24.8 days of showing.
    if (clock.ShowClock < kLastShowClockThreshold) {
        const int64_t sum = static_cast<int64_t>(clock.ShowClock) + clock.StepTime;
        clock.ShowClock = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
    }
    const double busy = TickDifference(now, clock.FrameStartTick);
    clock.LoadRatio = busy / (busy + 5);
}

}  // namespace orv
