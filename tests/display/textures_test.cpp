/*
 * Checks two ways of filling a texture: computing a round grey glow, and copying a picture from
 * another surface. The glow tests share a fixture that builds the texture afresh for each test,
 * then compare its grey levels with a linear falloff from the centre at 64,64. The picture tests
 * cover sources larger and smaller than the texture, and a destination that cannot be written.
 */
#include "display/assets/textures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/failure.h"
#include "raster_test_util.h"

namespace orv {
namespace {

class GlowTexture : public ::testing::Test {
protected:
    void SetUp() override {
        // Random pixels beforehand expose any pixel the builder fails to write, such as a corner
        // that should be black.
        test::FillRandom(glow, 51);  // whatever the new surface held
        BuildGlowTexture(glow);
    }
    // Also fails the test when the three channels differ, so every level read through it is
    // checked to be grey.
    int Grey(int x, int y) const {
        const auto rgb = test::Rgb(glow.Pixel(x, y));
        EXPECT_EQ(rgb[0], rgb[1]);
        EXPECT_EQ(rgb[1], rgb[2]);
        return rgb[0];
    }
    Surface glow{128, 128};
};

TEST_F(GlowTexture, CornersBlackEdgeBlackCentreWhite) {
    EXPECT_EQ(glow.Pixel(0, 0), 0u);
    EXPECT_EQ(glow.Pixel(127, 0), 0u);
    EXPECT_EQ(glow.Pixel(0, 127), 0u);
    EXPECT_EQ(glow.Pixel(127, 127), 0u);
    EXPECT_LE(Grey(64, 0), 4);
    EXPECT_LE(Grey(0, 64), 4);
    EXPECT_EQ(glow.Pixel(64, 64), 0x00FFFFFFu);
}

TEST_F(GlowTexture, FallsOffLinearlyWithDistance) {
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double d = std::hypot(x - 64.0, y - 64.0);
            // At 96,64 the distance is 32 and the expected level 127.5, so 122 to 133 pass.
            // Between 64 and 64.5 the formula dips below zero, which the max below lifts back to
            // 0.
            const double expected = d >= 64.5 ? 0.0 : 255.0 * (64.0 - d) / 64.0;
            // Grey levels come in 65 steps of about 4, each disc a pixel wide.
            ASSERT_NEAR(Grey(x, y), std::max(expected, 0.0), 6.0) << x << "," << y;
        }
}

TEST_F(GlowTexture, NeverBrightensOutwards) {
    for (int x = 65; x < 128; ++x) EXPECT_LE(Grey(x, 64), Grey(x - 1, 64)) << x;
    for (int i = 65; i < 128; ++i) EXPECT_LE(Grey(i, i), Grey(i - 1, i - 1)) << i;
}

TEST(PictureTexture, TakesTheTopLeftOfThePictureBoxBitmap) {
    Surface picture(300, 270), texture(256, 256);
    test::FillRandom(picture, 52);
    CopyPictureTexture(texture, picture);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(texture.Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
    // The copy must not leave the texture's device context out, since a surface in that state
    // refuses blits.
    EXPECT_FALSE(texture.DcOut());
}

TEST(PictureTexture, ASmallerPictureLeavesTheRestAsItWas) {
    Surface picture(100, 50), texture(256, 256);
    test::FillRandom(picture, 53);
    texture.BltColorFill(InRect(0, 0, 256, 256), 0x123456);
    CopyPictureTexture(texture, picture);
    EXPECT_EQ(texture.Pixel(99, 49), picture.Pixel(99, 49));
    // The first column right of the picture and, next, the first row below it must keep the fill
    // colour.
    EXPECT_EQ(texture.Pixel(100, 0), 0x123456u);
    EXPECT_EQ(texture.Pixel(0, 50), 0x123456u);
}

TEST(PictureTexture, ABusyTextureFails) {
    Surface picture(256, 256), texture(256, 256);
    // Holding the context makes the texture busy; the copy has to throw instead of returning with
    // no picture in place.
    DeviceContext& dc = texture.GetDC();
    EXPECT_THROW(CopyPictureTexture(texture, picture), Failure);
    texture.ReleaseDC(dc);
}

}  // namespace
}  // namespace orv
