#include "shells/qt_text/qt_text_renderer.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <climits>

#include "display/raster/tile_copy.h"
#include "support/text_extent.h"

namespace orv {
namespace {

using QtText = CaptionText<QtTextRenderer>;

TEST_F(QtText, TheShowsFaceNamesMapToIpaGothic) {
    QtTextRenderer text;
    EXPECT_EQ(QFontInfo(QtTextRenderer::FontFor(kCaptionFont)).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(QtTextRenderer::FontFor(FontSpec{"ＭＳ Ｐゴシック", 9, false, 128})).family(),
              QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QtTextRenderer::FontFor(kCaptionFont).pixelSize(), 12);
    EXPECT_TRUE(QtTextRenderer::FontFor(kCaptionFont).bold());
}

// Text reaches the pixels directly, so it reports what it wrote: every tile
// it puts light into is lit, where it crosses tile edges too, and no tile
// far from it.
TEST(QtTextTiles, TextLightsTheTilesItCrosses) {
    constexpr int T = TileMap::kSize;
    QtTextRenderer renderer;
    Surface s(3 * T + 8, 2 * T + 13);
    s.SetTextRenderer(&renderer);
    s.SetForeColor(kCaptionColour);
    s.SetFont(kCaptionFont);
    s.SetTileSkipping(true);
    TileMap& tiles = s.Tiles();
    for (int r = 0; r < tiles.Rows(); ++r)
        for (int c = 0; c < tiles.Columns(); ++c) tiles.SetLit(c, r, false);
    s.DrawText(T - 24, T - 6, "視点移動中", false);             // across x = T and y = T
    s.DrawText(s.Width() - 20, s.Height() - 9, "視点", false);  // off the ragged corner
    const auto light = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < tiles.Columns() && r < tiles.Rows() && !TileBlack(s, c, r);
    };
    int withLight = 0;
    for (int r = 0; r < tiles.Rows(); ++r)
        for (int c = 0; c < tiles.Columns(); ++c) {
            withLight += light(c, r);
            EXPECT_TRUE(!light(c, r) || tiles.Lit(c, r)) << "tile " << c << "," << r;
            if (!tiles.Lit(c, r)) continue;
            bool near = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) near = near || light(c + dc, r + dr);
            EXPECT_TRUE(near) << "tile " << c << "," << r << " lit far from the text";
        }
    EXPECT_GE(withLight, 5);  // four about (T, T) and the corner
}

TEST_F(QtText, JapaneseTextInTheForeColourFromItsTopLeftCorner) {
    surface.DrawText(20, 10, "視点移動中", false);
    const TextExtent e = Measure();
    EXPECT_GT(e.changed, 60);  // five full-width characters
    EXPECT_TRUE(e.onlyFore);
    EXPECT_GE(e.left, 20);
    EXPECT_LE(e.left, 22);
    EXPECT_GE(e.top, 10);
    EXPECT_LE(e.top, 13);
    // Five characters of one em each, 12 pixels high.
    EXPECT_LE(e.right, 20 + 5 * 13);
    EXPECT_GE(e.right, 20 + 5 * 12 - 4);
    EXPECT_LE(e.bottom, 10 + 13);
}

TEST_F(QtText, LatinTextAndTheCurrentPosition) {
    surface.DrawText(4, 30, "AB", false);
    const TextExtent first = Measure();
    surface.DrawText(0, 0, "CD", true);
    const TextExtent both = Measure();
    EXPECT_TRUE(both.onlyFore);
    EXPECT_GT(both.right, first.right + 8);  // the second pair follows the first on its line
    EXPECT_EQ(both.top, first.top);
}

TEST_F(QtText, ClippedAtTheSurfaceEdges) {
    surface.DrawText(-8, -5, "視点移動中", false);
    surface.DrawText(150, 40, "視点移動中", false);
    surface.DrawText(INT_MAX, INT_MIN, "視点", false);
    const TextExtent e = Measure();
    EXPECT_TRUE(e.onlyFore);
    EXPECT_GT(e.changed, 10);
    EXPECT_EQ(e.left, 0);
    EXPECT_EQ(e.top, 0);
    EXPECT_EQ(e.right, 159);
    EXPECT_EQ(e.bottom, 47);
}

}  // namespace
}  // namespace orv
