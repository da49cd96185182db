#include "render/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "render/box.h"

namespace orv {
namespace {

uint32_t Channel(uint32_t p, int shift) { return p >> shift & 0xFF; }

// What a pixel becomes under a box of colour c (0xAARRGGBB) with texel t and
// the destination kept at keep / 255: each channel min(255, t x m / 255 +
// old x keep / 255) with m = c x alpha / 255, every product rounded down.
uint32_t Expected(uint32_t old, uint32_t c, uint32_t texel, uint32_t keep) {
    const uint32_t alpha = c >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t m = Channel(c, shift) * alpha / 255;
        out |= std::min<uint32_t>(255, Channel(texel, shift) * m / 255 + Channel(old, shift) * keep / 255) << shift;
    }
    return out;
}

struct ModeCase {
    const char* name;
    void (*mode)(Device&);
    uint32_t keep;  // of the old pixel, in 255ths, at the box's alpha
};

class DrawMode : public ::testing::TestWithParam<ModeCase> {
protected:
    // A box over random pixels, untextured or with a random texture, in the mode.
    void DrawBoxOverNoise(uint32_t colour, const Surface* texture) {
        std::mt19937 rng(7);
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) target.Row(y)[x] = rng() & 0x00FFFFFF;
        before = target;
        device.BeginScene();
        GetParam().mode(device);
        device.SetTexture(0, texture);
        DRAW_BOX(device, quad, 0, 0, 16, 16, colour);
        device.EndScene();
    }

    Surface target{16, 16};
    Surface before{1, 1};
    Device device{target};
    std::array<TLVertex, 4> quad{};
};

TEST_P(DrawMode, BlendsEveryPixelOfABox) {
    for (const uint32_t colour : {0x80C04020u, 0xFFFFFFFFu, 0x10FF00FFu, 0x00FFFFFFu}) {
        DrawBoxOverNoise(colour, nullptr);
        const uint32_t keep = GetParam().keep == 0 ? 255 - (colour >> 24) : GetParam().keep;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(target.Pixel(x, y), Expected(before.Pixel(x, y), colour, 0xFFFFFF, keep))
                    << std::hex << colour << " at " << std::dec << x << "," << y;
    }
}

TEST_P(DrawMode, TheTextureWeighsTheColourAndItsAlphaIsTheBoxs) {
    // A 16 x 16 texture laid one texel per pixel over the box.
    Surface texture(16, 16);
    std::mt19937 rng(11);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture.Row(y)[x] = rng() & 0x00FFFFFF;
    const uint32_t colour = 0xA0FFFFFF;
    DrawBoxOverNoise(colour, &texture);
    const uint32_t keep = GetParam().keep == 0 ? 255 - (colour >> 24) : GetParam().keep;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(target.Pixel(x, y), Expected(before.Pixel(x, y), colour, texture.Pixel(x, y), keep))
                << x << "," << y;
}

// Add keeps the old pixel whole; mix keeps 1 - alpha of it (given as 0 here).
INSTANTIATE_TEST_SUITE_P(Modes, DrawMode,
                         ::testing::Values(ModeCase{"Add", &ADD_DRAW_MODE, 255}, ModeCase{"Mix", &MIX_DRAW_MODE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawModes, TheLastModeSetIsTheOneThatDraws) {
    Surface target(4, 1);
    for (int x = 0; x < 4; ++x) target.Row(0)[x] = 0x808080;
    Device device(target);
    std::array<TLVertex, 4> quad{};
    device.BeginScene();
    ADD_DRAW_MODE(device);
    MIX_DRAW_MODE(device);
    DRAW_BOX(device, quad, 0, 0, 2, 1, 0x80000000);  // mixed: darker
    MIX_DRAW_MODE(device);
    ADD_DRAW_MODE(device);
    DRAW_BOX(device, quad, 2, 0, 4, 1, 0x80000000);  // added: black adds nothing
    device.EndScene();
    EXPECT_EQ(target.Pixel(0, 0), 0x3F3F3Fu);  // 128 x 127 / 255
    EXPECT_EQ(target.Pixel(3, 0), 0x808080u);
}

}  // namespace
}  // namespace orv
