#include "display/raster/draw_batch.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/raster/band_pool.h"
#include "display/raster/banded_walk.h"

namespace orv {

namespace {

// Polygons are handed over in groups of this many: a group is an atomic store
// for the caller, and enough for a band's thread to be worth taking it.
static const int kHandOverEvery = getenv("ORV_HAND") ? atoi(getenv("ORV_HAND")) : 16;
// A sleeping thread is woken when this many more are there, or at the close:
// a wake costs the caller a system call.
static const int kWakeEvery = getenv("ORV_WAKE") ? atoi(getenv("ORV_WAKE")) : 128;
// The polls a thread with nothing to draw makes before it sleeps: some tens
// of microseconds, about the time the caller takes to set up a group.
static const int kPollsBeforeSleep = getenv("ORV_POLLS") ? atoi(getenv("ORV_POLLS")) : 2000;
// Room held from the start, so the first frames seldom wait to grow it.
constexpr size_t kFirstRoom = 4096;

inline void Pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

void DrawBatch::Open() {
    const int threads = m_target.Bands().Threads();
    if (threads == 1) return;
    m_bands = BandsFor(threads, m_target.Height(), kMinBatchBandRows);
    if (m_bandRoom < m_bands) {
        m_band = std::make_unique<Band[]>(static_cast<size_t>(m_bands));
        m_bandRoom = m_bands;
    }
    for (int b = 0; b < m_bands; ++b) {
        Band& band = m_band[b];
        band.handed.store(0, std::memory_order_relaxed);
        band.drawn.store(0, std::memory_order_relaxed);
        band.held.store(false, std::memory_order_relaxed);
        band.polygons.clear();
        band.polygons.reserve(kFirstRoom);
    }
    m_held.clear();
    m_held.reserve(kFirstRoom);
    m_handed.store(0, std::memory_order_relaxed);
    m_closed.store(false, std::memory_order_relaxed);
    m_handedAtWake = 0;
    m_slots = threads;
    m_open = true;
    // The pool's wake publishes all of the above to the threads.
    m_target.Bands().Start(m_slots, m_share);
}

void DrawBatch::Add(PolygonWalk walk, const FixedPoint* p, int n, const SpanConstants& k) {
    const Bounds b = BoundsOf(p, n);
    NoteCovered(b, m_target);
    const int64_t top = std::max<int64_t>(RowAt(b.minY), 0);
    const int64_t end = std::min<int64_t>(RowAt(b.maxY), m_target.Height());
    if (top >= end) return;  // no row of the target
    // The band of the top row, then every band down to the last row.
    int first = static_cast<int>(top * m_bands / m_target.Height());
    while (BandTop(first + 1) <= top) ++first;
    int last = first;
    while (last < m_bands && BandTop(last) < end) ++last;
    if (!HasRoom(first, last)) MakeRoom(first, last);
    const auto index = static_cast<uint32_t>(m_held.size());
    Held& h = m_held.emplace_back();
    h.walk = walk;
    std::copy(p, p + n, h.p);
    h.n = n;
    h.k = k;
    for (int band = first; band < last; ++band) m_band[band].polygons.push_back(index);
    if (static_cast<int>(m_held.size()) - m_handed.load(std::memory_order_relaxed) >= kHandOverEvery) HandOver();
}

bool DrawBatch::HasRoom(int top, int end) const {
    if (m_held.size() == m_held.capacity()) return false;
    for (int b = top; b < end; ++b)
        if (m_band[b].polygons.size() == m_band[b].polygons.capacity()) return false;
    return true;
}

void DrawBatch::MakeRoom(int top, int end) {
    // The threads read what is held where it is: they draw all of it before
    // any of it moves.
    HandOver();
    while (!AllDrawn())
        if (!DrawWhatIsThere(0)) Pause();
    if (m_held.size() == m_held.capacity()) m_held.reserve(2 * m_held.capacity());
    for (int b = top; b < end; ++b) {
        std::vector<uint32_t>& polygons = m_band[b].polygons;
        if (polygons.size() == polygons.capacity()) polygons.reserve(2 * polygons.capacity());
    }
}

void DrawBatch::HandOver() {
    for (int b = 0; b < m_bands; ++b) {
        Band& band = m_band[b];
        const auto listed = static_cast<int>(band.polygons.size());
        if (band.handed.load(std::memory_order_relaxed) != listed) band.handed.store(listed, std::memory_order_release);
    }
    const int handed = static_cast<int>(m_held.size());
    m_handed.store(handed, std::memory_order_seq_cst);
    if (handed - m_handedAtWake >= kWakeEvery) WakeSleepers();
}

void DrawBatch::WakeSleepers() {
    m_handedAtWake = m_handed.load(std::memory_order_relaxed);
    if (m_sleepers.load(std::memory_order_seq_cst) == 0) return;
    // Under the lock: a thread between its last look and its sleep holds it.
    { const std::lock_guard lock(m_sleep); }
    m_woken.notify_all();
}

void DrawBatch::Finish() {
    if (!m_open) return;
    m_open = false;
    // The last polygons before the close: a thread that sees it closed sees
    // them all.
    HandOver();
    m_closed.store(true, std::memory_order_seq_cst);
    WakeSleepers();
    m_target.Bands().Join();
    m_held.clear();
}

bool DrawBatch::AllDrawn() const {
    for (int b = 0; b < m_bands; ++b)
        if (m_band[b].drawn.load(std::memory_order_acquire) < m_band[b].handed.load(std::memory_order_acquire))
            return false;
    return true;
}

bool DrawBatch::DrawWhatIsThere(int slot) {
    bool any = false;
    // Each thread starts at a band of its own, so they seldom meet.
    const int first = slot * m_bands / m_slots;
    for (int i = 0; i < m_bands; ++i) {
        const int b = (first + i) % m_bands;
        Band& band = m_band[b];
        if (band.drawn.load(std::memory_order_relaxed) >= band.handed.load(std::memory_order_acquire)) continue;
        // The acquire sees the pixels the band's last holder drew.
        if (band.held.load(std::memory_order_relaxed) || band.held.exchange(true, std::memory_order_acquire)) continue;
        const int handed = band.handed.load(std::memory_order_acquire);
        const int64_t from = BandTop(b), to = BandTop(b + 1);
        int j = band.drawn.load(std::memory_order_relaxed);
        for (; j < handed; ++j) {
            const Held& h = m_held[band.polygons[static_cast<size_t>(j)]];
            h.walk(h.p, h.n, m_target, h.k, from, to);
        }
        band.drawn.store(j, std::memory_order_release);
        band.held.store(false, std::memory_order_release);
        any = true;
    }
    return any;
}

void DrawBatch::AwaitMore(int seen) {
    for (int poll = 0; poll < kPollsBeforeSleep; ++poll) {
        if (m_handed.load(std::memory_order_acquire) != seen || m_closed.load(std::memory_order_acquire)) return;
        Pause();
    }
    std::unique_lock lock(m_sleep);
    m_sleepers.fetch_add(1, std::memory_order_seq_cst);
    m_woken.wait(lock, [&] {
        return m_handed.load(std::memory_order_seq_cst) != seen || m_closed.load(std::memory_order_seq_cst);
    });
    m_sleepers.fetch_sub(1, std::memory_order_relaxed);
}

void DrawBatch::Draw(int slot) {
    for (;;) {
        // Read before the look: seen closed, the look saw every polygon, and
        // a band left undrawn is held by a thread that looks again after it.
        const bool closed = m_closed.load(std::memory_order_acquire);
        const int handed = m_handed.load(std::memory_order_acquire);
        if (DrawWhatIsThere(slot)) continue;
        if (closed) return;
        AwaitMore(handed);
    }
}

}  // namespace orv
