// The glyphs baked into the graphics layer are Qt's own: the headless runner,
// which draws them on every platform, draws the caption as the Linux show does.
#include <gtest/gtest.h>

#include "display/assets/baked_text.h"
#include "shells/qt/qt_text_renderer.h"
#include "show/caption.h"

namespace orv {
namespace {

TEST(BakedCaption, IsWhatQtDraws) {
    QtTextRenderer qt;
    BakedTextRenderer baked;
    struct Case {
        int x, y;
        uint32_t rgb;
    };
    for (const Case c : {Case{0, 0, 0xFFC0C0}, Case{3, 17, 0xFFFFFF}, Case{-7, -4, 0x123456}, Case{40, 26, 0xFFC0C0},
                         Case{-70, 10, 0xFFC0C0}}) {
        Surface a(64, 32), b(64, 32);
        a.BltColorFill(InRect(0, 0, 64, 32), 0x203040);
        b.BltColorFill(InRect(0, 0, 64, 32), 0x203040);
        const int endA = qt.DrawText(a, c.x, c.y, kViewMotionText, kCaptionFont, c.rgb);
        const int endB = baked.DrawText(b, c.x, c.y, kViewMotionText, kCaptionFont, c.rgb);
        EXPECT_EQ(endA, endB) << c.x << "," << c.y;
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
        EXPECT_EQ(differing, 0) << "at " << c.x << "," << c.y << ": scripts/bake-glyphs makes them anew";
    }
}

}  // namespace
}  // namespace orv
