/*
 * Checks a surface by itself: the sizes its constructor accepts, solid fills, and copies from one
 * surface to another. Where pixels must survive, a test starts from seeded random contents and
 * compares against a copy taken beforehand; the refused blits instead start from a new
 * destination, whose pixels read 0. Bad sizes throw Failure, whereas fills and blits report
 * refusal through their return code.
 */
#include "display/api/surface.h"

#include <gtest/gtest.h>

#include "base/failure.h"
#include "display/api/direct_draw.h"
#include "raster_test_util.h"

namespace orv {
namespace {

TEST(Surface, RefusesSizesOutsideOneTo16384) {
    EXPECT_THROW(Surface(0, 10), Failure);
    EXPECT_THROW(Surface(10, -1), Failure);
    EXPECT_THROW(Surface(16385, 1), Failure);
    EXPECT_NO_THROW(Surface(1, 1));
}

TEST(BltColorFill, FillsTheClippedRectangleOnly) {
    Surface s(8, 6);
    test::FillRandom(s, 1);
    const Surface before = s;
    // Clipped to the 8 x 6 surface this leaves columns 0 to 4 and rows 2 to 5. Right and bottom
    // are exclusive, so column 5 keeps its random pixel.
    EXPECT_EQ(s.BltColorFill(InRect(-3, 2, 5, 100), 0x00123456), DD_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(s.Pixel(x, y), (x < 5 && y >= 2) ? 0x00123456u : before.Pixel(x, y)) << x << "," << y;
}

// A rectangle turned inside out is refused and fills nothing.
TEST(BltColorFill, RefusesARectangleTurnedInsideOut) {
    // Reversed in x, then in y; the third is reversed in x and also has its right edge off the
    // surface, so clipping must not make it acceptable.
    const Rect turned[] = {{6, 1, 2, 5}, {1, 5, 6, 2}, {7, 4, -3, 5}};
    for (const Rect& rect : turned) {
        Surface s(8, 6);
        test::FillRandom(s, 5);
        const Surface before = s;
        EXPECT_EQ(s.BltColorFill(rect, 0x00123456), DDERR_INVALIDRECT);
        EXPECT_EQ(test::CountDifferent(s, before), 0);
    }
}

TEST(BltColorFill, WritesThePaddingByteAsZero) {
    Surface s(2, 2);
    s.BltColorFill(InRect(0, 0, 2, 2), 0xFF808080u);
    EXPECT_EQ(s.Pixel(1, 1), 0x00808080u);
}

TEST(BltFast, CopiesTheRectangle) {
    Surface from(6, 4), to(6, 4);
    test::FillRandom(from, 2);
    EXPECT_EQ(to.BltFast(0, 0, from, InRect(0, 0, 6, 4), DDBLTFAST_DONOTWAIT), DD_OK);
    EXPECT_EQ(test::CountDifferent(from, to), 0);
}

struct RefusedBlit {
    int x, y;
    Rect rect;
};

class BltFastRefused : public ::testing::TestWithParam<RefusedBlit> {};

TEST_P(BltFastRefused, CopiesNothing) {
    Surface from(6, 4), to(6, 4);
    test::FillRandom(from, 3);
    const auto [x, y, rect] = GetParam();
    EXPECT_NE(to.BltFast(x, y, from, rect, 0), DD_OK);
    for (int yy = 0; yy < to.Height(); ++yy)
        for (int xx = 0; xx < to.Width(); ++xx) EXPECT_EQ(to.Pixel(xx, yy), 0u) << xx << "," << yy;
}

// Unlike a fill, a blit is refused rather than clipped. On 6 x 4 surfaces, a full-width copy to x
// = 1 would end at column 7. Empty (3 to 3) and reversed (3 to 1) spans are refused too. In the
// last case x plus the width of 2 exceeds the int range, so a bounds check that adds them in int
// would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, BltFastRefused,
                         ::testing::Values(RefusedBlit{0, 0, {0, 0, 7, 4}}, RefusedBlit{0, 0, {-1, 0, 5, 4}},
                                           RefusedBlit{1, 0, {0, 0, 6, 4}}, RefusedBlit{0, -1, {0, 0, 2, 2}},
                                           RefusedBlit{0, 0, {3, 0, 3, 4}}, RefusedBlit{0, 0, {0, 3, 4, 1}},
                                           RefusedBlit{2147483647, 0, {0, 0, 2, 2}}));

TEST(BltFast, BusySurfacesRefuseBlits) {
    Surface from(4, 4), to(4, 4);
    test::FillRandom(from, 4);
    DeviceContext& dc = from.GetDC();
    EXPECT_EQ(to.BltFast(0, 0, from, InRect(0, 0, 4, 4), 0), DDERR_SURFACEBUSY);
    // Released before the destination's context is taken, so that the next refusals can only come
    // from the destination.
    from.ReleaseDC(dc);
    DeviceContext& dc2 = to.GetDC();
    EXPECT_EQ(to.BltFast(0, 0, from, InRect(0, 0, 4, 4), 0), DDERR_SURFACEBUSY);
    EXPECT_EQ(to.BltColorFill(InRect(0, 0, 4, 4), 0x123), DDERR_SURFACEBUSY);
    EXPECT_EQ(to.Pixel(0, 0), 0u);
    to.ReleaseDC(dc2);
    EXPECT_EQ(to.BltFast(0, 0, from, InRect(0, 0, 4, 4), 0), DD_OK);
    EXPECT_EQ(to.Pixel(3, 3), from.Pixel(3, 3));
}

}  // namespace
}  // namespace orv
