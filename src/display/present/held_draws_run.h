#pragma once

#include <cstdint>
#include <functional>

namespace orv {

class Device;

// The largest screen whose frame one thread draws, fades (or copies and
// fades) within the pause: 4K. A full particle table takes that thread a few
// milliseconds there; at 8K, which has as many drawing threads, it could
// outlast the pause.
inline constexpr int64_t kHeldDrawsMostPixels = int64_t{3840} * 2160;

// The draws a device holds (Device::HoldBatch), with what they follow, and
// what goes over them by other means, on one of the target's threads but
// the caller's while the caller goes on with what touches neither (the
// pause between frames): for a screen that shows the back surface itself,
// where nothing is copied. Without other threads it all runs in Await.
class HeldDrawsRun {
public:
    HeldDrawsRun() = default;
    ~HeldDrawsRun() { Await(); }
    HeldDrawsRun(const HeldDrawsRun&) = delete;
    HeldDrawsRun& operator=(const HeldDrawsRun&) = delete;

    // False, and nothing started, where the device holds no draws.
    // afterHeld, if any, runs on the run's thread right after them.
    bool Start(Device& device, std::function<void()> afterHeld = {});
    bool Running() const { return m_device != nullptr; }
    // Returns once all is done, the caller taking nothing of it (a caller in
    // the pause would only spend its own time): the run's wall-clock
    // nanoseconds, from Start (or from Await, without other threads).
    int64_t Await();

private:
    struct Job {
        HeldDrawsRun* run;
        void operator()(int /*thread*/) const { run->Run(); }
    };
    void Run();

    Device* m_device = nullptr;
    std::function<void()> m_afterHeld;
    bool m_onPool = false;
    int64_t m_startNs = 0, m_endNs = 0;
    const Job m_job{this};
};

}  // namespace orv
