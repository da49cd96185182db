#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "particles/draw_arithmetic.h"
#include "support/scripted_draws.h"

namespace orv {
namespace {

using test::Draw24;

// Each draw below makes the single-precision value land exactly on a half (or
// a whole) where the same formula in double lands just beside it, so the two
// round to different integers. The helpers must give the single result.
struct PrecisionCase {
    std::string what;
    double helper;    // the helper's value
    double inDouble;  // the same formula, every operation in double
    int single;       // what the value rounds to
    int otherwise;    // what double would have rounded to
};

TEST(DrawArithmetic, SinglePrecisionDecidesTheRounding) {
    const float u1 = Draw24(13981014), u2 = Draw24(15379114), u3 = Draw24(29360), u4 = Draw24(251658);
    const float u5 = Draw24(12582913), u6 = Draw24(1817532), u7 = Draw24(419431), u8 = Draw24(1677722);
    const float u9 = Draw24(2702996), u10 = Draw24(1303635), u11 = Draw24(1), u12 = Draw24(838861);
    const double d1 = u1, d2 = u2, d3 = u3, d4 = u4, d5 = u5, d6 = u6, d7 = u7, d8 = u8, d9 = u9, d10 = u10, d11 = u11,
                 d12 = u12;
    const float s = Scaled(0.5f, 500, 200);  // 450 exactly
    const PrecisionCase cases[] = {
        // u x 3 is 2.5 exactly: a launch or trail colour index.
        {"colour index of 3", double(ColourIndex(u1, 3)), std::nearbyint(d1 * 3), 2, 3},
        // u x 6 is 5.5 exactly: a burst colour index.
        {"colour index of 6", double(ColourIndex(u2, 6)), std::nearbyint(d2 * 6), 6, 5},
        // a shell's X, 2000 u - 1000 = -996.5
        {"launch X", Scaled(u3, 2000, -1000), d3 * 2000 - 1000, -996, -997},
        // a shell's VX, 100 u - 50 = -48.5
        {"launch VX", Scaled(u4, 100, -50), d4 * 100 - 50, -48, -49},
        // a shell's Kind, 2 u + 1 = 2.5: trailing, not two-stage
        {"launch Kind", Scaled(u5, 2, 1), 2 * d5 + 1, 2, 3},
        // a trail spark's velocity, 60 u - 30 = -23.5
        {"trail velocity", Scaled(u6, 60, -30), 60 * d6 - 30, -24, -23},
        // a split spark's Timer, 20 u + 40 = 40.5
        {"split Timer", Scaled(u7, 20, 40), 20 * d7 + 40, 40, 41},
        // a scatter spark's Timer, 5 u + 20 = 20.5
        {"scatter Timer", Scaled(u8, 5, 20), 5 * d8 + 20, 20, 21},
        // the glitter's Timer, (60 + 30) u = 14.5
        {"glitter Timer", GlitterTimer(60, u9), 90 * d9, 14, 15},
        // the glitter's Alpha, (4 x 37) u = 11.5
        {"glitter Alpha", GlitterAlpha(37, u10), 148 * d10, 12, 11},
        // a sphere spark's Timer, 20 u + 40 + 450 / 20 = 62.5
        {"sphere Timer", SparkTimer(u11, 20, 40, s), 20 * d11 + 40 + (500 * 0.5 + 200) / 20.0, 62, 63},
        // a ring spark's Timer, (20 u + 40) + 630 / 20 = 72.5
        {"ring Timer", RingTimer(u12, 1.4 * s), 20 * d12 + 40 + 1.4 * 450 / 20, 72, 73},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::nearbyint(c.helper), c.single) << c.what;
        EXPECT_EQ(std::nearbyint(c.inDouble), c.otherwise) << c.what << ": the draw does not tell the two apart";
    }
}

}  // namespace
}  // namespace orv
