/*
 * Prefetches a small box for writing, row by row, changing no pixel.
 */
#include "display/raster/row_prefetch.h"

namespace orv {

void PrefetchSmallBox(const Canvas& target, int x0, int x1, int y0, int y1) {
    // 16 pixels to a cache line.
    if (x1 - x0 > 64 || y1 - y0 > 64) return;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = target.Row(y);
        for (int x = x0; x < x1; x += 16) __builtin_prefetch(row + x, 1);
        // Steps of 16 from an unaligned x0 can miss the last line, as with x0 = 15, x1 = 17.
        __builtin_prefetch(row + x1, 1);
    }
}

}  // namespace orv
