#include "shells/win32/gdi_text_renderer.h"

#include <gtest/gtest.h>

#include <climits>

#include "show/caption.h"
#include "support/text_extent.h"

namespace orv {
namespace {

using GdiText = CaptionText<GdiTextRenderer>;

TEST_F(GdiText, TheCaptionInTheForeColourFromItsTopLeftCorner) {
    surface.DrawText(20, 10, kViewMotionText, false);
    const TextExtent e = Measure();
    EXPECT_GT(e.changed, 60);  // five full-width characters
    EXPECT_TRUE(e.onlyFore);
    EXPECT_GE(e.left, 20);
    EXPECT_LE(e.left, 23);
    EXPECT_GE(e.top, 10);
    EXPECT_LE(e.top, 14);
    // Five characters of about one em each, 12 pixels high.
    EXPECT_LE(e.right, 20 + 5 * 14);
    EXPECT_GE(e.right, 20 + 5 * 12 - 6);
    EXPECT_LE(e.bottom, 10 + 16);
    for (int y = 0; y < surface.Height(); ++y) ASSERT_EQ(surface.Pixel(0, y) >> 24, 0u);
}

// Across every edge the surface shows exactly its part of the line as a
// larger surface draws it; lines far away draw nothing and fail nothing.
TEST_F(GdiText, ClippedAtTheEdgesAndNothingFarAway) {
    constexpr int kMargin = 100;
    for (const auto& [x, y] : {std::pair{-30, -6}, std::pair{150, 40}, std::pair{-55, 44}, std::pair{100, -9}}) {
        SetUp();
        Surface large(surface.Width() + 2 * kMargin, surface.Height() + 2 * kMargin);
        large.BltColorFill(InRect(0, 0, large.Width(), large.Height()), kBackground);
        surface.DrawText(x, y, kViewMotionText, false);
        renderer.DrawText(large, x + kMargin, y + kMargin, kViewMotionText, kCaptionFont, GdiToPixel(kCaptionColour));
        int differing = 0;
        for (int py = 0; py < surface.Height(); ++py)
            for (int px = 0; px < surface.Width(); ++px)
                differing += surface.Pixel(px, py) != large.Pixel(px + kMargin, py + kMargin);
        EXPECT_EQ(differing, 0) << x << "," << y;
        EXPECT_GT(Measure().changed, 0) << x << "," << y;
    }
    SetUp();
    for (const auto& [x, y] : {std::pair{INT32_MAX - 5, 0}, std::pair{INT32_MIN, INT32_MIN}, std::pair{0, 1 << 24}})
        surface.DrawText(x, y, kViewMotionText, false);
    EXPECT_EQ(Measure().changed, 0);
}

TEST_F(GdiText, TheCurrentPositionFollowsTheText) {
    surface.DrawText(4, 30, "AB", false);
    const TextExtent first = Measure();
    surface.DrawText(0, 0, "CD", true);
    const TextExtent both = Measure();
    EXPECT_GT(both.right, first.right + 8);
    EXPECT_EQ(both.top, first.top);
}

// A face the system does not have: another face draws, nothing fails.
TEST(InstalledFace, AMissingFaceFallsBackAndStillDraws) {
    EXPECT_FALSE(InstalledFace(L"No Such Face Anywhere").empty());
    GdiTextRenderer renderer;
    Surface s(64, 24);
    renderer.DrawText(s, 2, 2, "視点", FontSpec{"No Such Face Anywhere", 9, true, 128}, 0xFFFFFF);
    int lit = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) lit += s.Pixel(x, y) != 0;
    EXPECT_GT(lit, 10);
}

}  // namespace
}  // namespace orv
