#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "display/api/surface.h"
#include "show/caption.h"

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

// A surface of one background set to draw the show's caption (its face and
// colour) through Renderer, and what the renderer changed on it.
template <class Renderer>
class CaptionText : public ::testing::Test {
protected:
    static constexpr uint32_t kBackground = 0x102030;

    void SetUp() override {
        surface.SetTextRenderer(&renderer);
        surface.SetForeColor(kCaptionColour);
        surface.SetFont(kCaptionFont);
        surface.BltColorFill(InRect(0, 0, surface.Width(), surface.Height()), kBackground);
    }
    TextExtent Measure() const { return MeasureText(surface, kBackground, GdiToPixel(kCaptionColour)); }

    Renderer renderer;
    Surface surface{160, 48};
};

}  // namespace orv
