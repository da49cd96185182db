/*
 * Checks DRAW_BOX mainly through the pixels it leaves on a small surface, in mix and add mode, and
 * then the black fade built from it. The Box fixture fills the surface with noise, keeps a copy
 * and opens a scene, so a test has only to set a mode, draw and compare with the copy. Mix mode
 * weakens the old pixel by the box's alpha, while add mode keeps it whole and caps the sum at 255.
 * A draw outside a scene, or with coordinates too large for a float, throws Failure.
 */
#include "render/box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/failure.h"
#include "display/api/colour.h"
#include "render/blend.h"

namespace orv {
namespace {

class Box : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed seed gives the same noise on every run, so a failing pixel can be reproduced.
        std::mt19937 rng(61);
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x) target.Row(y)[x] = rng() & 0x00FFFFFF;
        // Must come before any drawing, since the tests take this copy as the old picture. It also
        // replaces the 1 x 1 placeholder.
        before = target;
        device.BeginScene();
    }
    static int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

    Surface target{160, 40};
    Surface before{1, 1};
    // Declared after target because members are built in that order and the device is constructed
    // from the surface.
    Device device{target};
    std::array<TLVertex, 4> quad{};
};

TEST_F(Box, FillsTheVerticesAsTheTableSays) {
    MIX_DRAW_MODE(device);
    DRAW_BOX(device, quad, 1.5, 2.5, 10.25, 20.75, 0x80402010);
    const float xs[4] = {1.5f, 10.25f, 1.5f, 10.25f}, ys[4] = {2.5f, 2.5f, 20.75f, 20.75f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].sx, xs[i]);
        EXPECT_EQ(quad[i].sy, ys[i]);
        EXPECT_EQ(quad[i].sz, 0.0f);
        EXPECT_EQ(quad[i].rhw, 1.0f);
        EXPECT_EQ(quad[i].color, 0x80402010u);
        EXPECT_EQ(quad[i].specular, 0u);
        // The vertices run top left, top right, bottom left, bottom right: vertex 2 has tu 0 and
        // tv 1, matching its place at (1.5, 20.75).
        EXPECT_EQ(quad[i].tu, static_cast<float>(i % 2));
        EXPECT_EQ(quad[i].tv, static_cast<float>(i / 2));
    }
}

TEST_F(Box, HalfBlackInMixModeHalvesTheTopLeft100By10) {
    MIX_DRAW_MODE(device);
    DRAW_BOX(device, quad, 0, 0, 100, 10, 0x80000000);
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            const uint32_t now = target.Pixel(x, y), was = before.Pixel(x, y);
            // The right and lower edges are exclusive: column 99 and row 9 are the last ones
            // changed.
            if (x < 100 && y < 10) {
                for (int shift : {0, 8, 16}) {
                    // Alpha 0x80 keeps 127/255 of each channel, rounded down.
                    ASSERT_EQ(Channel(now, shift), Channel(was, shift) * 127 / 255) << x << "," << y;
                    // The tolerance is used in full: 254 becomes 126, against an exact half of
                    // 127.
                    ASSERT_NEAR(Channel(now, shift), Channel(was, shift) / 2.0, 1.0);
                }
            } else {
                ASSERT_EQ(now, was) << x << "," << y;
            }
        }
}

struct Reversed {
    double x1, y1, x2, y2;
    bool drawn;
};

class BoxOrientation : public Box, public ::testing::WithParamInterface<Reversed> {};

// Swapping one pair of sides mirrors the quad and turns its winding round, so it is not drawn.
// Swapping both is a half turn, which keeps the winding and fills the same 20 x 10 pixels.
TEST_P(BoxOrientation, DrawsOnlyWhenBothSidesRunTheSameWay) {
    const auto [x1, y1, x2, y2, drawn] = GetParam();
    MIX_DRAW_MODE(device);
    DRAW_BOX(device, quad, x1, y1, x2, y2, 0xFF000000);
    int black = 0;
    // A noise pixel that was already 0 is not counted, so the exact total relies on the fixed
    // seed.
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) black += target.Pixel(x, y) == 0 && before.Pixel(x, y) != 0;
    EXPECT_EQ(black, drawn ? 20 * 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxOrientation,
                         ::testing::Values(Reversed{10, 5, 30, 15, true}, Reversed{30, 5, 10, 15, false},
                                           Reversed{30, 5, 10, 5, false}, Reversed{10, 15, 30, 5, false},
                                           Reversed{30, 15, 10, 5, true}));

TEST_F(Box, BlackAddsNothing) {
    ADD_DRAW_MODE(device);
    for (uint32_t alpha : {0x00u, 0x80u, 0xFFu}) DRAW_BOX(device, quad, 0, 0, 100, 10, alpha << 24);
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) ASSERT_EQ(target.Pixel(x, y), before.Pixel(x, y));
}

TEST_F(Box, AdditionSaturatesAt255) {
    ADD_DRAW_MODE(device);
    target.BltColorFill(InRect(0, 0, 160, 40), 0x00C86432);  // 200, 100, 50
    DRAW_BOX(device, quad, 0, 0, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(target.Pixel(5, 5), 0x00FFFFFFu);
    DRAW_BOX(device, quad, 10, 0, 20, 10, 0xFF808080);  // + 128 each
    // 200 + 128 is capped at 255, 100 + 128 = 228 is 0xE4, and 50 + 128 = 178 is 0xB2.
    EXPECT_EQ(target.Pixel(15, 5), 0x00FFE4B2u);
    DRAW_BOX(device, quad, 10, 0, 20, 10, 0xFF808080);
    EXPECT_EQ(target.Pixel(15, 5), 0x00FFFFFFu);
    DRAW_BOX(device, quad, 20, 0, 30, 10, 0x80FF0000);  // half of red 255
    EXPECT_EQ(target.Pixel(25, 5), 0x00FF6432u);
}

// The afterimage fade: from full white, the fade of every "O3" reaches black,
// every frame taking each channel down, no later than the exact exponential
// decay (255 x (1 - alpha)^n below one) would.
TEST(Fade, ReachesBlackInBoundedFramesForEveryO3) {
    for (int o3 = 1; o3 <= 16; ++o3) {
        const uint32_t fade = CreateColorRGBA(0, 0, 0, static_cast<float>(o3 / 16.0));
        const double keep = (255.0 - (fade >> 24)) / 255.0;
        // The smallest n with 255 x keep^n below one. A keep of one half gives 7.99, hence 8
        // frames. A keep of 0 is black after one frame and is split off to avoid the logarithm of
        // 0.
        const int bound = keep == 0 ? 1 : static_cast<int>(std::floor(std::log(255.0) / -std::log(keep))) + 1;
        Surface screen(40, 8);
        screen.BltColorFill(InRect(0, 0, 40, 8), 0xFFFFFF);
        Device device(screen);
        std::array<TLVertex, 4> quad{};
        int frames = 0;
        for (uint32_t last = 0x00FFFFFF; screen.Pixel(17, 3) != 0; ++frames) {
            // Also ends the loop if the fade ever sticks above black.
            ASSERT_LT(frames, bound) << "O3 " << o3;
            device.BeginScene();
            MIX_DRAW_MODE(device);
            DRAW_BOX(device, quad, 0, 0, 40, 8, fade);
            device.EndScene();
            const uint32_t now = screen.Pixel(17, 3);
            // Rounding down ensures this: even a channel at 1 falls to 0. Rounding to nearest
            // could leave low values stuck.
            ASSERT_LT(now & 0xFF, last & 0xFF) << "O3 " << o3 << " frame " << frames;
            ASSERT_EQ(screen.Pixel(39, 7), now);
            last = now;
        }
        EXPECT_LE(frames, bound);
        // At 16 the alpha is full, so a single frame must do.
        EXPECT_TRUE(o3 != 16 || frames == 1) << frames;
    }
}

TEST_F(Box, CoordinatesBeyondSinglePrecisionFail) {
    MIX_DRAW_MODE(device);
    // The largest float is about 3.4e38, so 1e39 has no finite single-precision value.
    EXPECT_THROW(DRAW_BOX(device, quad, 0, 0, 1e39, 10, 0x80000000), Failure);
    EXPECT_THROW(DRAW_BOX(device, quad, -1e300, 0, 10, 10, 0x80000000), Failure);
}

TEST_F(Box, DrawingOutsideASceneFails) {
    // Closes the scene that SetUp opened. The mode call below stands outside EXPECT_THROW, so the
    // failure has to come from the draw.
    device.EndScene();
    MIX_DRAW_MODE(device);
    EXPECT_THROW(DRAW_BOX(device, quad, 0, 0, 10, 10, 0x80000000), Failure);
}

}  // namespace
}  // namespace orv
