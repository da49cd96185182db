#include "shells/x11/resume_clock.h"

#include <chrono>

namespace orv {

ResumeClock::ResumeClock(std::function<int64_t()> raw, std::function<unsigned()> resumes)
    : m_raw(std::move(raw)), m_resumes(std::move(resumes)), m_seenResumes(m_resumes()), m_lastRaw(m_raw()) {}

int32_t ResumeClock::Now() {
    const int64_t raw = m_raw();
    const unsigned resumes = m_resumes();
    if (resumes != m_seenResumes) {
        // The stop lies somewhere since the last reading; where exactly is not
        // known, so the whole interval shrinks to one pacing sleep.
        m_seenResumes = resumes;
        const int64_t gap = raw - m_lastRaw;
        if (gap > kResumeCredit) m_stopped += gap - kResumeCredit;
    }
    m_lastRaw = raw;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw - m_stopped)));
}

int64_t MonotonicMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace orv
