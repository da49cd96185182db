#include "display/raster/banded_walk.h"

#include <algorithm>

#include "display/raster/band_pool.h"

namespace orv {

namespace {

// A polygon is drawn in bands on all drawing threads when it covers at least
// this many pixels (judged by half its clipped bounding box): below that,
// waking the threads costs more than it gains. The bands: see BandsFor.
constexpr int64_t kMinBandedPixels = 48 * 1024;

}  // namespace

void WalkBanded(PolygonWalk walk, const FixedPoint* p, int n, Canvas& target, const SpanConstants& k) {
    const int64_t height = target.Height();
    BandPool& pool = target.Bands();
    const Bounds b = BoundsOf(p, n);
    const int64_t top = std::max<int64_t>(RowAt(b.minY), 0), end = std::min(RowAt(b.maxY), height);
    const int64_t left = std::max<int64_t>(RowAt(b.minX), 0);
    const int64_t right = std::min<int64_t>(RowAt(b.maxX), target.Width());
    const int64_t rows = end - top;
    if (rows < 2 * kMinPolygonBandRows || right <= left || rows * (right - left) / 2 < kMinBandedPixels) {
        walk(p, n, target, k, 0, height);
        return;
    }
    const int64_t bands = BandsFor(pool.Threads(), rows, kMinPolygonBandRows);
    pool.Run(static_cast<int>(bands),
             [&](int band) { walk(p, n, target, k, top + rows * band / bands, top + rows * (band + 1) / bands); });
}

}  // namespace orv
