#pragma once

#include <cstdint>

#include "show/host.h"

namespace orv {

// A shell's time: its tick counter, the pause that ends each frame, and a
// plain wait. Tests give one that steps as the headless runner's clock does.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual int32_t Now() = 0;
    virtual void PaceFrame() { Sleep(kFramePauseMs); }
    virtual void Sleep(int milliseconds) = 0;
    // Start-up is done and the first frame begins.
    virtual void ShowStarted() {}
};

// The monotonic clock in milliseconds, wrapping as the tick counter does.
int32_t MonotonicTicks();

// Sleeps that long; a signal that interrupts the sleep does not shorten it.
void SleepMilliseconds(int milliseconds);

// The monotonic clock and real sleeps.
class MonotonicTickSource : public TickSource {
public:
    int32_t Now() override { return MonotonicTicks(); }
    void Sleep(int milliseconds) override { SleepMilliseconds(milliseconds); }
};

}  // namespace orv
