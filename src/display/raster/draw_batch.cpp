#include "display/raster/draw_batch.h"

#include <algorithm>

#include "display/raster/band_pool.h"
#include "display/raster/banded_walk.h"

namespace orv {

void DrawBatch::Open() {
    const int threads = m_target.Bands().Threads();
    if (threads == 1) return;
    m_bands = BandsFor(threads, m_target.Height(), kMinBatchBandRows);
    if (static_cast<int>(m_inBand.size()) < m_bands) m_inBand.resize(m_bands);
    m_open = true;
}

void DrawBatch::Add(PolygonWalk walk, const FixedPoint* p, int n, const SpanConstants& k) {
    const Bounds b = BoundsOf(p, n);
    NoteCovered(b, m_target);
    const int64_t top = std::max<int64_t>(RowAt(b.minY), 0);
    const int64_t end = std::min<int64_t>(RowAt(b.maxY), m_target.Height());
    if (top >= end) return;  // no row of the target
    Held& h = m_held.emplace_back();
    h.walk = walk;
    std::copy(p, p + n, h.p);
    h.n = n;
    h.k = k;
    const auto index = static_cast<uint32_t>(m_held.size() - 1);
    // The band of the top row, then every band down to the last row.
    int band = static_cast<int>(top * m_bands / m_target.Height());
    while (BandTop(band + 1) <= top) ++band;
    for (; band < m_bands && BandTop(band) < end; ++band) m_inBand[band].push_back(index);
}

void DrawBatch::Finish() {
    if (!m_open) return;
    m_open = false;
    if (m_held.empty()) return;  // no need to wake the threads
    m_target.Bands().Run(m_bands, [this](int band) {
        const int64_t from = BandTop(band), to = BandTop(band + 1);
        for (const uint32_t i : m_inBand[band]) {
            const Held& h = m_held[i];
            h.walk(h.p, h.n, m_target, h.k, from, to);
        }
    });
    m_held.clear();
    for (int band = 0; band < m_bands; ++band) m_inBand[band].clear();
}

}  // namespace orv
