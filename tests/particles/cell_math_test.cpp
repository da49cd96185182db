/*
 * Holds the fast 16-bit helpers to Round16, which rounds halves to even and throws Failure outside
 * the range of int16_t. Store16 is compared on chosen and random doubles, MoveCell on position
 * plus a tenth of the velocity, and Fit16 at both limits.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "particles/cell_math.h"

namespace orv {
namespace {

TEST(Store16, AgreesWithRound16) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {0.5,     1.5,     2.5,      -2.5,     -0.5,      62.5,       23.52,       -4.9 + 10,
                            32767.4, 32767.5, -32768.5, -32768.6, 32766.5,   1e9,        -1e300,      inf,
                            -inf,    0x1p51,  -0x1p51,  0x1p52,   -0x1.8p52, 0x1p53 + 2, std::nan("")};
    for (double v : cases) {
        bool roundFailed = false;
        int16_t expected = 0;
        try {
            expected = Round16(v);
        } catch (const Failure&) {
            roundFailed = true;
        }
        // Failing is part of the agreement: where Round16 throws, Store16 must throw too.
        if (roundFailed) {
            EXPECT_THROW(Store16(v), Failure) << v;
        } else {
            EXPECT_EQ(Store16(v), expected) << v;
        }
    }
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> any(-40000, 40000);
    for (int k = 0; k < 200000; ++k) {
        // Rounding to eighths makes exact halves common: 3.49 x 8 = 27.92 becomes 28, which gives
        // 3.5.
        const double v = std::ldexp(std::round(std::ldexp(any(gen), 3)), -3);  // many exact halves
        if (std::fabs(v) < 32767) {
            ASSERT_EQ(Store16(v), Round16(v)) << v;
        }
    }
}

TEST(MoveCell, EqualsRoundingTheRealSum) {
    for (int x : {-32768, -30001, -1001, -1, 0, 1, 2, 3, 999, 2000, 32000, 32767}) {
        // v is an int because an int16_t could never pass 32767 to end the loop.
        for (int v = -32768; v <= 32767; ++v) {
            const double sum = x + v / 10.0;
            // Sums that round out of range are left to the next test; -32768.5 stays in because it
            // rounds to -32768.
            if (sum < -32768.5 || sum > 32767.4) continue;
            ASSERT_EQ(MoveCell(static_cast<int16_t>(x), static_cast<int16_t>(v)), Round16(sum)) << x << " " << v;
        }
    }
}

TEST(MoveCell, LeavingTheRangeFails) {
    EXPECT_EQ(MoveCell(32767, 4), 32767);
    EXPECT_THROW(MoveCell(32767, 5), Failure);  // 32767.5 rounds to 32768
    EXPECT_EQ(MoveCell(-32768, -5), -32768);    // -32768.5 rounds to even
    EXPECT_THROW(MoveCell(-32768, -6), Failure);
}

TEST(Fit16, Range) {
    EXPECT_EQ(Fit16(32767), 32767);
    EXPECT_EQ(Fit16(-32768), -32768);
    EXPECT_THROW(Fit16(32768), Failure);
    EXPECT_THROW(Fit16(-32769), Failure);
}

}  // namespace
}  // namespace orv
