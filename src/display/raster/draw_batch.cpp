#include "display/raster/draw_batch.h"

#include <algorithm>

#include "display/raster/band_pool.h"
#include "display/raster/banded_walk.h"
#include "display/raster/row_prefetch.h"

namespace orv {

namespace {

// How many polygons ahead a band asks for rows.
constexpr size_t kPrefetchAhead = 2;

}  // namespace

void DrawBatch::Open(bool forOneThread, bool marksLater) {
    // Its bands may change: what is held goes first.
    if (Holding()) Finish();
    const int threads = m_target.Bands().Threads();
    if (threads == 1) return;
    m_bands = forOneThread ? 1 : BandsFor(threads, m_target.Height(), kMinBatchBandRows);
    if (static_cast<int>(m_inBand.size()) < m_bands) m_inBand.resize(m_bands);
    m_open = true;
    m_marksLater = marksLater;
}

void DrawBatch::Add(PolygonWalk walk, const FixedPoint* p, int n, const SpanConstants& k) {
    const Bounds b = BoundsOf(p, n);
    // A polygon with no row of the target lights no tile either way.
    if (!m_marksLater) NoteCovered(b, m_target);
    const int64_t top = std::max<int64_t>(RowAt(b.minY), 0);
    const int64_t end = std::min<int64_t>(RowAt(b.maxY), m_target.Height());
    if (top >= end) return;  // no row of the target
    Held& h = m_held.emplace_back();
    h.walk = walk;
    std::copy(p, p + n, h.p);
    h.n = n;
    h.k = k;
    h.left = static_cast<int>(std::clamp<int64_t>(RowAt(b.minX), 0, m_target.Width() - 1));
    h.right = static_cast<int>(std::clamp<int64_t>(RowAt(b.maxX), 0, m_target.Width() - 1));
    h.top = static_cast<int>(top);
    h.end = static_cast<int>(end);
    const auto index = static_cast<uint32_t>(m_held.size() - 1);
    // The band of the top row, then every band down to the last row.
    int band = static_cast<int>(top * m_bands / m_target.Height());
    while (BandTop(band + 1) <= top) ++band;
    for (; band < m_bands && BandTop(band) < end; ++band) m_inBand[band].push_back(index);
}

void DrawBatch::Finish() {
    m_open = false;
    if (!m_held.empty()) {  // else no need to wake the threads
        // Here, as the bands would share a tile across their edges.
        MarkHeld();
        m_target.Bands().Run(m_bands, [this](int band) { DrawBand(band); });
    }
    Clear();
}

void DrawBatch::DrawHeld() {
    m_open = false;
    MarkHeld();
    for (int band = 0; band < m_bands && !m_held.empty(); ++band) DrawBand(band);
    Clear();
}

void DrawBatch::DrawBand(int band) {
    const int64_t from = BandTop(band), to = BandTop(band + 1);
    const std::vector<uint32_t>& held = m_inBand[band];
    // The rows of the polygons a few ahead are asked for while this one
    // draws: the band's rows were last in another thread's cache, or in
    // none.
    const auto prefetch = [&](size_t j) {
        if (j >= held.size()) return;
        const Held& h = m_held[held[j]];
        PrefetchSmallBox(m_target, h.left, h.right, static_cast<int>(std::max<int64_t>(h.top, from)),
                         static_cast<int>(std::min<int64_t>(h.end, to)));
    };
    for (size_t j = 0; j < kPrefetchAhead; ++j) prefetch(j);
    for (size_t j = 0; j < held.size(); ++j) {
        prefetch(j + kPrefetchAhead);
        const Held& h = m_held[held[j]];
        h.walk(h.p, h.n, m_target, h.k, from, to);
    }
}

void DrawBatch::MarkHeld() {
    if (!m_marksLater) return;
    for (const Held& h : m_held) NoteCovered(BoundsOf(h.p, h.n), m_target);
}

void DrawBatch::Clear() {
    m_marksLater = false;
    m_held.clear();
    for (int band = 0; band < m_bands; ++band) m_inBand[band].clear();
}

}  // namespace orv
