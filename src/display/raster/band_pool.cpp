#include "display/raster/band_pool.h"

#include <algorithm>

namespace orv {

BandPool::BandPool(int threads) { StartWorkers(threads); }

BandPool& BandPool::Serial() {
    static BandPool serial(1);
    return serial;
}

BandPool::~BandPool() { StopWorkers(); }

void BandPool::SetThreads(int threads) {
    if (std::max(threads, 1) == MaxThreads()) return;
    StopWorkers();
    StartWorkers(threads);
}

void BandPool::StartWorkers(int threads) {
    for (int i = 1; i < threads; ++i) m_wake.push_back(std::make_unique<WakeSignal>());
    for (int i = 1; i < threads; ++i) m_workers.emplace_back([this, i] { Work(i); });
    m_using = MaxThreads();
}

void BandPool::StopWorkers() {
    m_stop = true;
    for (auto& wake : m_wake) wake->release();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    m_wake.clear();
    m_stop = false;
}

void BandPool::Use(int threads) { m_using = std::clamp(threads, 1, MaxThreads()); }

void BandPool::TakeBands(int thread) {
    for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < m_bands;) m_call(m_job, band, thread);
}

void BandPool::RunBands(int bands, Trampoline call, const void* job) {
    // Without helpers the pool's own state stays untouched: Serial() serves
    // callers on many threads at once.
    if (HelpersFor(bands) == 0) {
        for (int band = 0; band < bands; ++band) call(job, band, 0);
        return;
    }
    StartBands(bands, call, job);
    Join();
}

void BandPool::StartBands(int bands, Trampoline call, const void* job) {
    Publish(bands, call, job, HelpersFor(bands));
}

void BandPool::StartAlone(Trampoline call, const void* job) {
    // The first worker, whatever the runs use: one thread is what it asks for.
    Publish(1, call, job, m_workers.empty() ? 0 : 1);
}

void BandPool::Publish(int bands, Trampoline call, const void* job, int helpers) {
    m_call = call;
    m_job = job;
    m_bands = bands;
    m_next.store(0, std::memory_order_relaxed);
    m_helpers = helpers;
    if (m_helpers == 0) return;  // Join runs them all, in order
    m_busy.store(m_helpers, std::memory_order_relaxed);
    // The release publishes the run to the worker it wakes: workers 1..helpers,
    // so a thread's number stays below Threads().
    for (int i = 0; i < m_helpers; ++i) m_wake[static_cast<size_t>(i)]->release();
}

void BandPool::Join() {
    TakeBands(0);
    Wait();
}

void BandPool::Wait() {
    // The helpers take bands until none is left; without helpers the caller
    // runs them all.
    if (m_helpers > 0) {
        m_done.acquire();
    } else {
        TakeBands(0);
    }
    m_helpers = 0;
    m_bands = 0;
}

void BandPool::Work(int thread) {
    for (;;) {
        m_wake[static_cast<size_t>(thread - 1)]->acquire();
        if (m_stop) return;
        TakeBands(thread);
        // The last worker out tells the caller; its acquire sees every band's writes.
        if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) m_done.release();
    }
}

int ScreenThreadsFor(int width, int height) {
    constexpr long long k4k = 3840LL * 2160;
    const long long pixels = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
    // Above half a 4K screen: one thread per quarter of one, four at most, then
    // one per 4K screen's worth.
    const long long quarters = std::min((4 * pixels + k4k - 1) / k4k, 4LL);
    const long long wanted = pixels * 2 <= k4k ? 1 : std::max(quarters, (pixels + k4k - 1) / k4k);
    const long long processors = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::min<long long>(processors, 8)));
}

int ThreadsForWork(int width, int height, int liveParticles, int most) {
    const int screen = ScreenThreadsFor(width, height);
    // A screen one thread draws keeps the pace on one whatever its work.
    if (screen == 1) return 1;
    const int forWork = (std::max(liveParticles, 0) + kParticlesPerThread - 1) / kParticlesPerThread;
    return std::clamp(std::max(screen, forWork), 1, std::max(most, 1));
}

int DrawThreadsFor(int width, int height) {
    // The particle table's 2048 usable rows.
    constexpr int kMostParticles = 2048;
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return ThreadsForWork(width, height, kMostParticles, std::min(processors, 8));
}

}  // namespace orv
