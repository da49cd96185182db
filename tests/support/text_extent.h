#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include "display/api/surface.h"

namespace orv {

// What a text renderer changed on a surface filled with one background: how
// many pixels, the box around them, and whether all are in the fore colour.
struct TextExtent {
    int changed = 0, left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool onlyFore = true;
};

inline TextExtent MeasureText(const Surface& s, uint32_t background, uint32_t fore) {
    TextExtent e;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t p = s.Pixel(x, y);
            if (p == background) continue;
            ++e.changed;
            e.onlyFore = e.onlyFore && p == fore;
            e.left = std::min(e.left, x), e.top = std::min(e.top, y);
            e.right = std::max(e.right, x), e.bottom = std::max(e.bottom, y);
        }
    return e;
}

}  // namespace orv
