#include "display/raster/row_prefetch.h"

#include <algorithm>

namespace orv {

void PrefetchRowsUnder(const Canvas& target, const TLVertex* v, int count) {
    float minX = v[0].sx, maxX = v[0].sx, minY = v[0].sy, maxY = v[0].sy;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].sx);
        maxX = std::max(maxX, v[i].sx);
        minY = std::min(minY, v[i].sy);
        maxY = std::max(maxY, v[i].sy);
    }
    if (!(maxX - minX <= 32 && maxY - minY <= 64)) return;
    const int x0 = static_cast<int>(std::clamp(minX, 0.0f, target.Width() - 1.0f));
    const int x1 = static_cast<int>(std::clamp(maxX, 0.0f, target.Width() - 1.0f));
    const int y0 = static_cast<int>(std::clamp(minY, 0.0f, target.Height() - 1.0f));
    const int y1 = static_cast<int>(std::clamp(maxY, 0.0f, target.Height() - 1.0f));
    // Three points at most 16 pixels apart touch every cache line of a row.
    const int xm = (x0 + x1) / 2;
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = target.Row(y);
        __builtin_prefetch(row + x0, 1);
        __builtin_prefetch(row + xm, 1);
        __builtin_prefetch(row + x1, 1);
    }
}

void PrefetchSmallBox(const Canvas& target, int x0, int x1, int y0, int y1) {
    // 16 pixels to a cache line.
    if (x1 - x0 > 64 || y1 - y0 > 64) return;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = target.Row(y);
        for (int x = x0; x < x1; x += 16) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + x1, 1);
    }
}

}  // namespace orv
