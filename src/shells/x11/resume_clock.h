#pragma once

#include <cstdint>
#include <functional>

namespace orv {

// The hosted show's millisecond tick counter. It runs with the monotonic
// clock, except that the interval in which the process was stopped by its host
// (SIGSTOP, then SIGCONT) counts as no more than one pacing sleep: after a
// pause the show goes on with the steps of an ordinary frame instead of
// catching up on the whole pause in one frame. A slow frame without a stop
// still counts in full.
class ResumeClock {
public:
    // raw: monotonic milliseconds; resumes: how many SIGCONTs arrived so far.
    ResumeClock(std::function<int64_t()> raw, std::function<unsigned()> resumes);

    // The tick count, 32 bits and wrapping like the show's counter.
    int32_t Now();

    // What the interval holding a stop counts as: the frame's pacing sleep.
    static constexpr int64_t kResumeCredit = 10;

private:
    std::function<int64_t()> m_raw;
    std::function<unsigned()> m_resumes;
    unsigned m_seenResumes;
    int64_t m_lastRaw;
    int64_t m_stopped = 0;  // milliseconds left out so far
};

// Monotonic milliseconds of the steady clock.
int64_t MonotonicMilliseconds();

}  // namespace orv
