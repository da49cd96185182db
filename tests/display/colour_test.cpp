/*
 * Checks how colour fractions are packed into 32-bit values, how a vertex is filled, and how
 * doubles are narrowed to float. Expected values are compared exactly, with cases placed at the
 * limits where clamping, rounding or failure sets in.
 */
#include "display/api/colour.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "base/failure.h"

namespace orv {
namespace {

struct ChannelCase {
    float fraction;
    uint32_t byte;
};

class CreateColorChannel : public ::testing::TestWithParam<ChannelCase> {};

// The other channels are zero, so comparing the whole value also catches bits spilling into a
// neighbour.
TEST_P(CreateColorChannel, FractionBecomesByteInEveryPosition) {
    const auto [f, b] = GetParam();
    EXPECT_EQ(CreateColorRGBA(f, 0, 0, 0), b << 16);
    EXPECT_EQ(CreateColorRGBA(0, f, 0, 0), b << 8);
    EXPECT_EQ(CreateColorRGBA(0, 0, f, 0), b);
    EXPECT_EQ(CreateColorRGBA(0, 0, 0, f), b << 24);
}

// Fractions are scaled by 255 and cut, not rounded: 0.375 gives 95.625, hence 95. Values outside 0
// to 1 are clamped, and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(Fractions, CreateColorChannel,
                         ::testing::Values(ChannelCase{0.0f, 0}, ChannelCase{1.0f, 255}, ChannelCase{0.5f, 127},
                                           ChannelCase{0.375f, 95}, ChannelCase{1.0f / 64, 3}, ChannelCase{14.0f, 255},
                                           ChannelCase{1.0001f, 255}, ChannelCase{-0.5f, 0}, ChannelCase{-1e30f, 0},
                                           ChannelCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(CreateColor, PacksAlphaRedGreenBlue) {
    EXPECT_EQ(CreateColorRGBA(1.0f, 0.5f, 0.0f, 0.5f), 0x7FFF7F00u);
    EXPECT_EQ(CreateColorRGB(0.0f, 0.0f, 1.0f), 0xFF0000FFu);
    EXPECT_EQ(CreateColorRGB(1.0f, 1.0f, 1.0f), 0xFFFFFFFFu);
}

TEST(CreateD3DTLVertex, FillsEveryField) {
    TLVertex v;
    // All eight values differ, so two swapped fields would show.
    CreateD3DTLVertex(1.5f, -2.0f, 0.25f, 1.0f, 0x80FF0000u, 0x12u, 0.75f, 0.125f, v);
    EXPECT_EQ(v.sx, 1.5f);
    EXPECT_EQ(v.sy, -2.0f);
    EXPECT_EQ(v.sz, 0.25f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.color, 0x80FF0000u);
    EXPECT_EQ(v.specular, 0x12u);
    EXPECT_EQ(v.tu, 0.75f);
    EXPECT_EQ(v.tv, 0.125f);
}

TEST(ToSingle, RoundsToNearest) {
    EXPECT_EQ(ToSingle(0.1), 0.1f);
    EXPECT_EQ(ToSingle(1920.0), 1920.0f);
    EXPECT_EQ(ToSingle(static_cast<double>(FLT_MAX)), FLT_MAX);
    // Neighbouring floats here lie 2^104 apart, so a quarter step more still rounds down to
    // FLT_MAX.
    EXPECT_EQ(ToSingle(static_cast<double>(FLT_MAX) + 0x1p102), FLT_MAX);
}

TEST(ToSingle, ValuesBeyondSinglePrecisionFail) {
    EXPECT_THROW(ToSingle(1e39), Failure);
    EXPECT_THROW(ToSingle(-1e300), Failure);
    // Half a step above FLT_MAX is a tie that rounds away to 2^128, beyond the float range.
    EXPECT_THROW(ToSingle(static_cast<double>(FLT_MAX) + 0x1p103), Failure);
}

TEST(ToSingle, InfinityAndNanCarryOver) {
    EXPECT_EQ(ToSingle(HUGE_VAL), HUGE_VALF);
    EXPECT_EQ(ToSingle(-HUGE_VAL), -HUGE_VALF);
    EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
}

}  // namespace
}  // namespace orv
