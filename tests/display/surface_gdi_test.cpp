/*
 * Checks the GDI-like side of a surface: circles, device contexts, bitmap copies and text. Colours
 * are given in GDI order, with red in the low byte, and land in pixels with red on top, so
 * expected values are converted with GdiToPixel or written already swapped. Circles are compared
 * pixel by pixel with a plain distance formula. A device context is borrowed and handed back, and
 * the surface refuses its own drawing calls in between. Text goes to a fake renderer that records
 * what it was asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "display/api/surface.h"
#include "raster_test_util.h"

namespace orv {
namespace {

constexpr uint32_t kFore = 0x0000FF;  // GDI red
constexpr uint32_t kFill = 0xFF0000;  // GDI blue

TEST(GdiToPixel, SwapsRedAndBlueAndDropsTheTopByte) {
    EXPECT_EQ(GdiToPixel(0xC0C0FF), 0xFFC0C0u);
    EXPECT_EQ(GdiToPixel(0xFF123456u), 0x563412u);
}

// Classifies what DrawCircle(cx, cy, r) should have put at (x, y).
char Expected(int x, int y, int cx, int cy, int r, bool solid) {
    // The outline is the ring of distances from r - 0.5 up to, but not including, r + 0.5. For r =
    // 2, the pixel offset by (1, 1) is at 1.41 and is fill, (2, 1) at 2.24 is outline and (2, 2)
    // at 2.83 is outside. The 1LL factors make the products 64-bit.
    const long long d2 = 1LL * (x - cx) * (x - cx) + 1LL * (y - cy) * (y - cy);
    const double d = std::sqrt(static_cast<double>(d2));
    if (d >= r + 0.5) return '.';
    if (r >= 1 && d < r - 0.5) return solid ? 'f' : '.';
    return 'o';
}

char Seen(uint32_t p) {
    if (p == GdiToPixel(kFore)) return 'o';
    if (p == GdiToPixel(kFill)) return 'f';
    // Expected never returns '?', so a pixel of any other colour fails the comparison.
    return p == 0 ? '.' : '?';
}

struct CircleCase {
    int cx, cy, r;
    bool solid;
};

class DrawCircleCoverage : public ::testing::TestWithParam<CircleCase> {};

TEST_P(DrawCircleCoverage, CoversCentresWithinHalfAPixelOfTheRadius) {
    const auto [cx, cy, r, solid] = GetParam();
    Surface s(24, 20);
    s.SetFillStyle(solid ? 0 : 1);
    // Set for the hollow circle too: its inside must stay 0 even though a fill colour is selected.
    s.SetFillColor(kFill);
    s.SetForeColor(kFore);
    s.DrawCircle(cx, cy, r);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            ASSERT_EQ(Seen(s.Pixel(x, y)), Expected(x, y, cx, cy, r, solid)) << x << "," << y;
}

// The last three circles are cut by the edges. The one at (30, 5) has its centre right of the 24
// columns and reaches back to column 20; the one at (-4, 22) has its centre left of and below the
// surface and reaches column 8.
INSTANTIATE_TEST_SUITE_P(Cases, DrawCircleCoverage,
                         ::testing::Values(CircleCase{10, 10, 0, true}, CircleCase{10, 10, 1, true},
                                           CircleCase{10, 10, 2, true}, CircleCase{12, 9, 7, true},
                                           CircleCase{12, 9, 7, false}, CircleCase{0, 0, 9, true},
                                           CircleCase{30, 5, 10, true}, CircleCase{-4, 22, 12, true}));

TEST(DrawCircle, HugeCirclesStayOnTheSurface) {
    Surface s(16, 16);
    s.SetFillStyle(0);
    s.SetFillColor(kFill);
    s.SetForeColor(kFore);
    // Every pixel is far inside this radius, so the surface fills completely. Adding to or
    // squaring such a radius in 32 bits would overflow.
    s.DrawCircle(8, 8, 2147483647);
    EXPECT_EQ(s.Pixel(0, 0), GdiToPixel(kFill));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. This
    // circle and the next both miss the surface, so the fill from the first must survive.
    s.DrawCircle(-2147483647 - 1, 2147483647, 2147483647);
    s.DrawCircle(2147483647, 2147483647, 5);
    EXPECT_EQ(s.Pixel(15, 15), GdiToPixel(kFill));
}

TEST(DrawCircle, NegativeRadiusDrawsNothing) {
    Surface s(8, 8);
    s.SetForeColor(kFore);
    s.DrawCircle(4, 4, -3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(s.Pixel(x, y), 0u);
}

TEST(FillStyle, OnlySolidAndTransparentAreOffered) {
    Surface s(2, 2);
    EXPECT_EQ(s.FillStyle(), 1);
    s.SetFillStyle(0);
    EXPECT_EQ(s.FillStyle(), 0);
    EXPECT_THROW(s.SetFillStyle(2), Failure);
    EXPECT_THROW(s.SetFillStyle(-1), Failure);
}

TEST(DeviceContext, OneAtATime) {
    Surface s(4, 4);
    DeviceContext& dc = s.GetDC();
    EXPECT_TRUE(s.DcOut());
    EXPECT_THROW(s.GetDC(), Failure);
    EXPECT_THROW(s.DrawCircle(1, 1, 1), Failure);
    EXPECT_THROW(s.DrawText(0, 0, "x", false), Failure);
    s.ReleaseDC(dc);
    EXPECT_FALSE(s.DcOut());
    // The reference still names the context, but it is no longer out, so a second release fails.
    EXPECT_THROW(s.ReleaseDC(dc), Failure);
    EXPECT_NO_THROW(s.DrawCircle(1, 1, 1));
}

TEST(DeviceContext, ReleaseOfAnotherSurfacesContextFails) {
    Surface a(4, 4), b(4, 4);
    DeviceContext& dc = a.GetDC();
    EXPECT_THROW(b.ReleaseDC(dc), Failure);
    // The refused release on b must leave the context out on a, or this call would throw.
    a.ReleaseDC(dc);
}

TEST(BitBlt, CopiesTheRectangleClippedToBothBitmaps) {
    Surface picture(10, 8), target(6, 6);
    test::FillRandom(picture, 7);
    test::FillRandom(target, 8);
    const Surface before = target;
    DeviceContext& dc = target.GetDC();
    // The source offset is (5, 3). Destination row -1 is clipped away, so row 0 starts at source
    // row 3, not 2. The size of 100 is cut to what the picture has left: columns 1 to 4 and rows 0
    // to 4 of the target are written, and the rest must match the copy taken before.
    EXPECT_NE(BitBlt(dc, 1, -1, 100, 100, DeviceContext::ForBitmap(picture), 6, 2, SRCCOPY), 0);
    target.ReleaseDC(dc);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Destination (x, y) takes source (x + 5, y + 3) where that exists.
            const bool copied = x >= 1 && x + 5 < 10 && y + 3 < 8;
            EXPECT_EQ(target.Pixel(x, y), copied ? picture.Pixel(x + 5, y + 3) : before.Pixel(x, y)) << x << "," << y;
        }
}

// A refused copy returns 0 rather than throwing, and the last check shows that the target stayed
// black.
TEST(BitBlt, RefusesWhatItCannotDo) {
    Surface picture(4, 4), target(4, 4);
    test::FillRandom(picture, 9);
    DeviceContext bitmap = DeviceContext::ForBitmap(picture);
    DeviceContext& dc = target.GetDC();
    EXPECT_EQ(BitBlt(dc, 0, 0, 4, 4, bitmap, 0, 0, 0x00EE0086), 0);  // SRCPAINT is not offered
    EXPECT_EQ(BitBlt(bitmap, 0, 0, 4, 4, dc, 0, 0, SRCCOPY), 0);     // a bitmap's context is read-only
    target.ReleaseDC(dc);
    EXPECT_EQ(BitBlt(dc, 0, 0, 4, 4, bitmap, 0, 0, SRCCOPY), 0);  // released
    EXPECT_EQ(target.Pixel(0, 0), 0u);
}

// Records what the surface asks of its text face.
class FakeTextRenderer : public TextRenderer {
public:
    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override {
        calls += "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::string(text) + "," + font.name + "," +
                 std::to_string(rgb) + ")";
        // One pixel at the start of the text shows that the right surface and colour arrived; x
        // and y must lie on the surface.
        target.Row(y)[x] = rgb;
        // The end of the text at a fixed 10 pixels a character, from which a following text can
        // continue.
        return x + 10 * static_cast<int>(text.size());
    }
    void PrepareFont(const FontSpec& font) override { prepared += font.name + ";"; }
    std::string calls;
    std::string prepared;
};

TEST(DrawText, HandsTextFontAndForeColourToTheRenderer) {
    Surface s(64, 8);
    FakeTextRenderer face;
    s.SetTextRenderer(&face);
    s.SetForeColor(0xC0C0FF);
    s.SetFont(FontSpec{"face", 9, true, 128});
    s.DrawText(3, 2, "ab", false);
    // With true, the text continues where the last one ended and the given position is ignored:
    // "ab" started at 3 and is 20 wide, so "c" goes to (23, 2). The colour 0xC0C0FF arrives as
    // 0xFFC0C0, which is 16761024.
    s.DrawText(0, 0, "c", true);
    s.DrawText(1, 5, "d", false);
    EXPECT_EQ(face.calls, "(3,2,ab,face,16761024)(23,2,c,face,16761024)(1,5,d,face,16761024)");
    EXPECT_EQ(s.Pixel(3, 2), 0xFFC0C0u);
}

TEST(SetFont, PreparesTheFontWhenItIsSelected) {
    Surface s(16, 16);
    s.SetFont(FontSpec{"before", 9, false, 0});  // no renderer yet: nothing to prepare
    FakeTextRenderer face;
    s.SetTextRenderer(&face);
    // Attaching a renderer does not prepare the font selected before it; only a later SetFont
    // does, and drawing does not prepare it again.
    EXPECT_EQ(face.prepared, "");
    s.SetFont(FontSpec{"face", 9, true, 128});
    EXPECT_EQ(face.prepared, "face;");
    s.DrawText(0, 0, "x", false);
    EXPECT_EQ(face.prepared, "face;");
}

TEST(DrawText, WithoutRendererDrawsNothing) {
    Surface s(16, 16);
    s.SetForeColor(0xFFFFFF);
    s.DrawText(0, 0, "text", false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(s.Pixel(x, y), 0u);
}

}  // namespace
}  // namespace orv
