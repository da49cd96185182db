// Texel addressing floor(u * width), floor(v * height), wrapped, nearest;
// colour = texture x diffuse.
#include <gtest/gtest.h>

#include "display/api/device.h"
#include "raster_test_util.h"

namespace orv {
namespace {

struct TexelCase {
    int size;
    int left, top;
};

class TexelForTexel : public ::testing::TestWithParam<TexelCase> {};

TEST_P(TexelForTexel, ABoxOfTheTexturesSizeReproducesIt) {
    const auto [size, left, top] = GetParam();
    // The target is 40 wider and 30 taller than the texture, so the largest offset, 33,21, still
    // leaves the box whole with a border around it that must stay unchanged.
    Surface texture(size, size), target(size + 40, size + 30);
    test::FillRandom(texture, 21);
    test::FillRandom(target, 22);
    const Surface before = target;
    Device device(target);
    test::UseMix(device);
    device.SetTexture(0, &texture);
    device.BeginScene();
    test::Draw(device, test::Box(static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + size),
                                 static_cast<float>(top + size), 0xFFFFFFFF));
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            // With size 128 and left 17, pixel 17 shows texel 0 and pixel 144 shows texel 127;
            // pixel 145 is already outside, as right and bottom edges are exclusive.
            const bool inside = x >= left && x < left + size && y >= top && y < top + size;
            ASSERT_EQ(target.Pixel(x, y), inside ? texture.Pixel(x - left, y - top) : before.Pixel(x, y))
                << x << "," << y;
        }
}

// The offset cases catch texels being picked by screen position instead of by position within the
// box.
INSTANTIATE_TEST_SUITE_P(Sizes, TexelForTexel,
                         ::testing::Values(TexelCase{128, 0, 0}, TexelCase{128, 17, 9}, TexelCase{256, 0, 0},
                                           TexelCase{256, 33, 21}, TexelCase{16, 5, 3}));

TEST(TextureMap, TheTitleBoxTakesEverySecondRow) {
    // The title picture's box: 256 x 256 texels squeezed into 256 x 128 pixels
    // at the top right of the screen.
    Surface texture(256, 256), target(400, 140);
    test::FillRandom(texture, 23);
    Device device(target);
    test::UseMix(device);
    device.SetTexture(0, &texture);
    device.BeginScene();
    test::Draw(device, test::Box(400 - 256, 0, 400, 128, 0xFFFFFFFF));
    // Each pixel row advances v by 1/128, which is two of the 256 texel rows. Row 127 therefore
    // shows texel row 254, and the odd texel rows are skipped, not averaged in.
    for (int y = 0; y < 128; ++y)
        for (int x = 144; x < 400; ++x) ASSERT_EQ(target.Pixel(x, y), texture.Pixel(x - 144, 2 * y)) << x << "," << y;
    // The first row below the box still has the 0 of a new surface, so the bottom edge is
    // exclusive here as well.
    EXPECT_EQ(target.Pixel(200, 128), 0u);
}

TEST(TextureMap, CoordinatesBeyondOneWrap) {
    Surface texture(16, 8), target(48, 40);
    test::FillRandom(texture, 24);
    Device device(target);
    test::UseMix(device);
    device.SetTexture(0, &texture);
    device.BeginScene();
    // u from -1 to 2 over 48 pixels, v from 0 to 5 over 40: one texel per pixel.
    const uint32_t white = 0xFFFFFFFF;
    // Across, u grows by 3/48 = 1/16 per pixel, exactly one of 16 texels; down, v grows by 5/40 =
    // 1/8, one of 8. Pixel 0 lands on texel -16, which must wrap to 0, so negative coordinates are
    // covered too. The texture appears three times across and five times down.
    const std::array<TLVertex, 4> quad = {test::Vertex(0, 0, white, -1, 0), test::Vertex(48, 0, white, 2, 0),
                                          test::Vertex(0, 40, white, -1, 5), test::Vertex(48, 40, white, 2, 5)};
    test::Draw(device, quad);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(target.Pixel(x, y), texture.Pixel(x % 16, y % 8)) << x << "," << y;
}

TEST(TextureMap, ColourIsTextureTimesDiffuseRoundedDown) {
    Surface texture(4, 4), target(4, 4);
    const uint32_t texels[4] = {0x00FFFFFF, 0x00000000, 0x00804020, 0x00FF7F01};
    // All four rows hold the same texels, so checking a single row of the target is enough.
    for (int i = 0; i < 16; ++i) texture.Row(i / 4)[i % 4] = texels[i % 4];
    struct Case {
        uint32_t diffuse;
        uint32_t expected[4];
    };
    // The last texel of the second case tells rounding down from rounding to nearest: green 0x7F x
    // 0xA0 / 255 = 79.69 must give 0x4F, not 0x50, and blue 1 x 0xC0 / 255 = 0.75 must give 0.
    const Case cases[] = {
        {0xFFFFFFFF, {0x00FFFFFF, 0, 0x00804020, 0x00FF7F01}},
        {0xFF60A0C0, {0x0060A0C0, 0, 0x00302818, 0x00604F00}},  // red 0x80 x 0x60 / 255 = 48.19
        {0xFF000000, {0, 0, 0, 0}},
    };
    // The target is reused without clearing, which works because each box is opaque and covers all
    // of it.
    for (const Case& c : cases) {
        Device device(target);
        test::UseMix(device);
        device.SetTexture(0, &texture);
        device.BeginScene();
        test::Draw(device, test::Box(0, 0, 4, 4, c.diffuse));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.Pixel(x, 1), c.expected[x]) << std::hex << c.diffuse << " " << x;
    }
}

}  // namespace
}  // namespace orv
