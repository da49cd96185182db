/*
 * Wires the real-time tick source to its clock and resume counter.
 */
#include "shells/x11/tick_source.h"

#include "shells/x11/hosted_signals.h"

namespace orv {

// ResumeClock calls both functions during construction for its starting readings.
RealTicks::RealTicks() : m_clock(MonotonicMilliseconds, ResumeCount) {}

}  // namespace orv
