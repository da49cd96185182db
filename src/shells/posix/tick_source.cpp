/*
 * Provides the tick count and the sleeps, with waits that resume after a signal and frame pauses
 * that can count from an earlier start.
 */
#include "shells/posix/tick_source.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include "base/monotonic_ns.h"

namespace orv {

int32_t MonotonicTicks() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    // Keeps the low 32 bits: 2147483648 ms becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(ms.count()));
}

void SleepMilliseconds(int milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // nanosleep writes the unslept time into `left`, so a retry waits only for the remainder.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

void SleepUntilNs(int64_t monotonicNs) {
    // The steady clock that MonotonicNs reads is CLOCK_MONOTONIC.
    const timespec until{static_cast<time_t>(monotonicNs / 1000000000), static_cast<long>(monotonicNs % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

void FramePause::Begin() {
    m_startNs = MonotonicNs();
    m_begun = true;
}

void FramePause::Sleep(int milliseconds) {
    if (!m_begun) {
        SleepMilliseconds(milliseconds);
        return;
    }
    m_begun = false;
    // With 20 ms asked and 15 spent since Begin, this waits 5; a deadline already past returns at
    // once.
    SleepUntilNs(m_startNs + int64_t{milliseconds} * 1000000);
}

}  // namespace orv
