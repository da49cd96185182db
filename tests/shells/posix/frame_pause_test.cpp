// A frame's pause of real time: begun early, it still lasts its whole length
// from its start, whatever ran in between. Only lower bounds are asserted: a
// sleep may always last longer on a busy machine, never shorter.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/monotonic_ns.h"
#include "shells/posix/tick_source.h"

namespace orv {
namespace {

constexpr int64_t kMs = 1000000;

TEST(FramePause, LastsItsLengthFromWhereItBegan) {
    FramePause pause;
    // Not begun: the whole length from the call.
    int64_t start = MonotonicNs();
    pause.Sleep(10);
    EXPECT_GE(MonotonicNs() - start, 10 * kMs);

    // Begun, then 4 ms of other work inside it: still 10 ms from its start.
    start = MonotonicNs();
    pause.Begin();
    SleepMilliseconds(4);
    pause.Sleep(10);
    EXPECT_GE(MonotonicNs() - start, 10 * kMs);

    // A pause counts from its own Begin only: the next is whole again.
    start = MonotonicNs();
    pause.Sleep(10);
    EXPECT_GE(MonotonicNs() - start, 10 * kMs);
}

TEST(FramePause, TheMonotonicSourceBeginsItsPauses) {
    MonotonicTickSource ticks;
    const int64_t start = MonotonicNs();
    EXPECT_TRUE(ticks.BeginPause());
    ticks.PaceFrame();
    EXPECT_GE(MonotonicNs() - start, kFramePauseMs * kMs);
}

}  // namespace
}  // namespace orv
