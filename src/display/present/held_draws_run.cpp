/*
 * Runs a device's held draws and then an optional callback, on a pool thread where there is one,
 * otherwise inside Await.
 */
#include "display/present/held_draws_run.h"

#include "base/monotonic_ns.h"
#include "display/api/device.h"
#include "display/raster/band_pool.h"

namespace orv {

bool HeldDrawsRun::Start(Device& device, std::function<void()> afterHeld) {
    // Ends any earlier run first, as that run still reads the fields set below.
    Await();
    if (!device.HoldsBatch()) return false;
    m_device = &device;
    m_afterHeld = std::move(afterHeld);
    m_startNs = MonotonicNs();
    BandPool& pool = device.Target().Bands();
    m_onPool = pool.MaxThreads() > 1;
    if (m_onPool) pool.StartAside(m_job);
    return true;
}

void HeldDrawsRun::Run() {
    m_device->DrawHeldBatch();
    if (m_afterHeld) m_afterHeld();
    m_endNs = MonotonicNs();
}

int64_t HeldDrawsRun::Await() {
    if (!m_device) return 0;
    if (m_onPool) {
        m_device->Target().Bands().Wait();
    } else {
        // Restarts the clock, so the time since Start is not counted.
        m_startNs = MonotonicNs();
        Run();
    }
    m_device = nullptr;
    m_afterHeld = nullptr;
    return m_endNs - m_startNs;
}

}  // namespace orv
