#include "shells/x11/tick_source.h"

#include <cerrno>
#include <ctime>

#include "shells/x11/hosted_signals.h"

namespace orv {

RealTicks::RealTicks() : m_clock(MonotonicMilliseconds, ResumeCount) {}

void RealTicks::Sleep(int milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // A stop and resume interrupts the sleep; the rest is slept after it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
}

}  // namespace orv
