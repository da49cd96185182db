#include "display/raster/band_pool.h"

#include <algorithm>

namespace orv {

BandPool::BandPool(int threads) { StartWorkers(threads); }

BandPool::~BandPool() { StopWorkers(); }

BandPool& BandPool::Serial() {
    static BandPool serial(1);
    return serial;
}

void BandPool::SetThreads(int threads) {
    if (std::max(threads, 1) == Threads()) return;
    StopWorkers();
    StartWorkers(threads);
}

void BandPool::StartWorkers(int threads) {
    // A new worker has seen every run so far: it waits for the next.
    for (int i = 1; i < threads; ++i) m_workers.emplace_back([this, i, seen = m_generation] { Work(i, seen); });
}

void BandPool::StopWorkers() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    m_stop = false;
}

void BandPool::TakeBands(int thread) {
    for (int band; (band = m_next.fetch_add(1, std::memory_order_relaxed)) < m_bands;) m_call(m_job, band, thread);
}

void BandPool::RunBands(int bands, Trampoline call, const void* job) {
    if (m_workers.empty() || bands <= 1) {
        for (int band = 0; band < bands; ++band) call(job, band, 0);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_call = call;
        m_job = job;
        m_bands = bands;
        m_next.store(0, std::memory_order_relaxed);
        m_busy = static_cast<int>(m_workers.size());
        ++m_generation;
    }
    m_wake.notify_all();
    TakeBands(0);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
}

void BandPool::Work(int thread, unsigned seen) {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        TakeBands(thread);
        bool last;
        {
            const std::lock_guard lock(m_mutex);
            last = --m_busy == 0;
        }
        if (last) m_done.notify_one();
    }
}

int DrawThreadsFor(int width, int height) {
    constexpr long long k4k = 3840LL * 2160;
    const long long pixels = static_cast<long long>(std::max(width, 1)) * std::max(height, 1);
    const long long wanted = pixels * 2 <= k4k ? 1 : std::max((pixels + k4k - 1) / k4k, 2LL);
    const long long processors = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::min<long long>(processors, 8)));
}

}  // namespace orv
