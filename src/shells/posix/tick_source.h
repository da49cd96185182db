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
    // The next PaceFrame's pause starts now: what the frame does before it
    // runs inside the pause, and PaceFrame sleeps only the rest. False where
    // the pause cannot be counted so; it then lasts whole.
    virtual bool BeginPause() { return false; }
    virtual void Sleep(int milliseconds) = 0;
    // Start-up is done and the first frame begins.
    virtual void ShowStarted() {}
};

// The monotonic clock in milliseconds, wrapping as the tick counter does.
int32_t MonotonicTicks();

// Sleeps that long; a signal that interrupts the sleep does not shorten it.
void SleepMilliseconds(int milliseconds);

// Sleeps until the monotonic clock (MonotonicNs) reaches that time.
void SleepUntilNs(int64_t monotonicNs);

// A frame's pause of real time, counted from BeginPause when that came first.
class FramePause {
public:
    void Begin();
    // Sleeps the rest of the pause begun, or all of it.
    void Sleep(int milliseconds);

private:
    int64_t m_startNs = 0;
    bool m_begun = false;
};

// Real sleeps, and frame pauses that may begin before PaceFrame.
class RealSleeps : public TickSource {
public:
    void PaceFrame() override { m_pause.Sleep(kFramePauseMs); }
    bool BeginPause() override {
        m_pause.Begin();
        return true;
    }
    void Sleep(int milliseconds) override { SleepMilliseconds(milliseconds); }

private:
    FramePause m_pause;
};

// The monotonic clock and real sleeps.
class MonotonicTickSource : public RealSleeps {
public:
    int32_t Now() override { return MonotonicTicks(); }
};

}  // namespace orv
