#pragma once

#include "show/show_state.h"

namespace orv {

// The frame clock update that composition runs right after the copy to the
// screen: StepTime, LastFrameTick, ShowClock and LoadRatio.
void UpdateFrameClock(ShowState& show);

// Milliseconds from one tick reading to a later one, across the 32-bit wrap.
int32_t TickDifference(int32_t later, int32_t earlier);

// ShowClock stops growing once past the last threshold that reads it.
inline constexpr int32_t kLastShowClockThreshold = 35000;

}  // namespace orv
