#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "base/exact_math_fixed.h"

namespace orv::exact_math {
namespace {

// The sum of 2^p over the given powers, in four words after the point.
Fixed Powers(std::initializer_list<int> powers) {
    Fixed a = MakeFixed(4);
    for (int p : powers) {
        const int pos = 128 + p;  // bit index from the bottom of w[0]
        a.w[pos / 32] |= uint32_t{1} << (pos % 32);
    }
    return a;
}

// Round to nearest, ties to even, at the 53rd bit; also below a power of two,
// where the spacing halves, and far below 1.
TEST(ExactMathFixed, RoundsToNearestTiesToEven) {
    const struct {
        std::initializer_list<int> powers;
        double rounded, truncated;
    } cases[] = {
        {{0}, 1.0, 1.0},
        {{0, -53}, 1.0, 1.0},                         // a tie: 1 is even
        {{0, -52, -53}, 1 + 0x1p-51, 1 + 0x1p-52},    // a tie: 1 + 2^-51 is even
        {{0, -53, -100}, 1 + 0x1p-52, 1.0},           // past the tie
        {{0, -54}, 1.0, 1.0},                         // under half
        {{-1, -2, -3, -4, -54}, 0x1.ep-1, 0x1.ep-1},  // under half of 2^-53
        {{-60, -112, -113}, 0x1p-60 + 0x1p-111, 0x1p-60 + 0x1p-112},
        {{-70, -123, -128}, 0x1p-70 + 0x1p-122, 0x1p-70},  // round bit and sticky bit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToDouble(Powers(c.powers)), c.rounded);
        EXPECT_EQ(TruncateToDouble(Powers(c.powers)), c.truncated);
    }
    // Just below 1: the spacing is 2^-53, so 1 - 2^-54 is a tie between
    // 1 - 2^-53 (odd) and 1.
    Fixed below = Sub(MakeFixed(4, 1), Powers({-54}));
    EXPECT_EQ(RoundToDouble(below), 1.0);
    EXPECT_EQ(RoundToDouble(Sub(MakeFixed(4, 1), Powers({-54, -90}))), 1 - 0x1p-53);
}

TEST(ExactMathFixed, OperationsTruncate) {
    const Fixed third = Quotient(1, 3, 0, 4);
    EXPECT_EQ(RoundToDouble(third), 1.0 / 3);
    EXPECT_EQ(third.w[0], 0x55555555u);
    // 3 (1/3 - e) = 1 - 3e, one ulp below 1 at most three.
    const Fixed three = MakeFixed(4, 3);
    const Fixed one = Mul(third, three);
    EXPECT_TRUE(Less(one, MakeFixed(4, 1)));
    EXPECT_TRUE(Less(MakeFixed(4, 1), AddUlps(one, 4)));
    EXPECT_EQ(RoundToDouble(one), 1.0);
    EXPECT_EQ(RoundToDouble(DivSmall(MakeFixed(4, 1), 3)), 1.0 / 3);
    EXPECT_EQ(RoundToDouble(ShiftRight(MakeFixed(4, 1), 70)), 0x1p-70);
    // 1/m 2^scale with scale past a word: 2^40 / 3.
    EXPECT_EQ(RoundToDouble(Quotient(1, 3 << 20, 40, 4)), 0x1p20 / 3);
    EXPECT_EQ(RoundToDouble(FromDouble(0x1.123456789abcdp-27, 4)), 0x1.123456789abcdp-27);
    EXPECT_TRUE(IsZero(SubUlps(Powers({-128}), 2)));
}

}  // namespace
}  // namespace orv::exact_math
