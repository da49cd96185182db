// Everything is clipped to the surface: huge, negative, infinite and NaN
// coordinates never write outside it (run under the sanitizers too).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "display/api/device.h"
#include "raster_test_util.h"

namespace orv {
namespace {

// With alpha 0xFF and the source-alpha/one blend, each draw that covers a pixel adds 1 to its red,
// green and blue. The pixel therefore counts its draws: 0 is uncovered, 0x010101 is once, 0x020202
// is twice.
constexpr uint32_t kOne = 0xFF010101;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Pixels are sampled at whole coordinates, with the left and top edges inside and the right and
// bottom ones outside. TallBand runs from x = 5 to 9.5 and so covers columns 5 to 9 (x1 = 10),
// while NegativeCorner ends at 3 and leaves column 3 alone.
struct ClipCase {
    const char* name;
    float left, top, right, bottom;
    int x0, y0, x1, y1;  // the pixels expected covered once; empty when x0 >= x1
};

class ClippedBox : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedBox, CoversExactlyItsPartOfTheSurface) {
    const ClipCase& c = GetParam();
    Surface target(32, 24);
    Device device(target);
    test::UseAdditive(device);
    device.BeginScene();
    test::Draw(device, test::Box(c.left, c.top, c.right, c.bottom, kOne));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            ASSERT_EQ(target.Pixel(x, y), inside ? 0x010101u : 0u) << x << "," << y;
        }
}

// Finite coordinates of any size are clipped and fill their part, but a single infinite or NaN
// coordinate makes the whole box draw nothing. In LargestFloats the width, 6.8e38, no longer fits
// a float, so a right minus left taken in float would be infinite. BeyondRightEdge and AboveTop
// only touch the border: column 32 does not exist, and a bottom of 0 excludes row 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClippedBox,
    ::testing::Values(ClipCase{"Huge", -1e30f, -1e30f, 1e30f, 1e30f, 0, 0, 32, 24},
                      ClipCase{"LargestFloats", -3.4e38f, -3.4e38f, 3.4e38f, 3.4e38f, 0, 0, 32, 24},
                      ClipCase{"JustBeyondTheWalkedRange", -2.2e6f, -2.2e6f, 2.2e6f, 2.2e6f, 0, 0, 32, 24},
                      ClipCase{"WideBand", -1e9f, 10, 1e9f, 20, 0, 10, 32, 20},
                      ClipCase{"TallBand", 5, -1e7f, 9.5f, 1e7f, 5, 0, 10, 24},
                      ClipCase{"HugeCorner", -1e30f, 5, 20.5f, 1e30f, 0, 5, 21, 24},
                      ClipCase{"NegativeCorner", -5, -5, 3, 3, 0, 0, 3, 3},
                      ClipCase{"FarNegative", -1e30f, -1e30f, -1e29f, -1e29f, 0, 0, 0, 0},
                      ClipCase{"FarPositive", 1e6f, 1e6f, 1e6f + 100, 1e6f + 100, 0, 0, 0, 0},
                      ClipCase{"BeyondRightEdge", 32, 0, 40, 24, 0, 0, 0, 0},
                      ClipCase{"AboveTop", 0, -10, 32, 0, 0, 0, 0, 0},
                      ClipCase{"InfiniteCorner", 0, 0, kInf, kInf, 0, 0, 0, 0},
                      ClipCase{"NegativeInfinity", -kInf, 0, 10, 10, 0, 0, 0, 0},
                      ClipCase{"NaN", 0, 0, kNaN, 10, 0, 0, 0, 0},
                      ClipCase{"AllNaN", kNaN, kNaN, kNaN, kNaN, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Quads whose outer corners lie far beyond the surface and whose inner corners
// are on it: the clipped triangles still tile the surface exactly.
TEST(Clipping, HugeQuadsStillTileTheSurface) {
    std::mt19937 rng(31);
    Surface target(32, 24);
    Device device(target);
    test::UseAdditive(device);
    device.BeginScene();
    const float far[] = {1e25f, 3e6f, 2.2e6f, 1e30f, 3.4e38f};
    for (int round = 0; round < 100; ++round) {
        target.BltColorFill(InRect(0, 0, 32, 24), 0);
        const float big = far[round % 5];
        // A grid of 4 x 4 corners for 3 x 3 quads. Neighbours read the same stored floats for a
        // shared edge; computing a corner anew for each quad would draw new jitter and open gaps.
        float gx[4][4], gy[4][4];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                // The inner corners start near x = 10.7 and 21.3 and y = 8 and 16. A shift of at
                // most 1.5 keeps them on the surface and in order, so no quad folds over another.
                const auto jitter = [&](float base) {
                    return base + std::uniform_real_distribution<float>(-1.5f, 1.5f)(rng);
                };
                gx[j][i] = i == 0 ? -big : i == 3 ? big : jitter(i * 32 / 3.0f);
                gy[j][i] = j == 0 ? -big : j == 3 ? big : jitter(j * 24 / 3.0f);
            }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                test::Draw(device, test::Quad(gx[j][i], gy[j][i], gx[j][i + 1], gy[j][i + 1], gx[j + 1][i],
                                              gy[j + 1][i], gx[j + 1][i + 1], gy[j + 1][i + 1], kOne));
        // A gap between quads reads 0 here and an overlap 0x020202, so one comparison catches
        // both.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(target.Pixel(x, y), 0x010101u) << round << ": " << x << "," << y;
    }
}

// Thin triangles reaching out to enormous distances, as a tail does when its
// length factor blows up: they stay on the surface and cover a pixel at most once.
TEST(Clipping, FarReachingSliversStayOnTheSurface) {
    std::mt19937 rng(32);
    Surface target(32, 24);
    Device device(target);
    test::UseAdditive(device);
    device.BeginScene();
    int covered = 0;
    for (int round = 0; round < 2000; ++round) {
        target.BltColorFill(InRect(0, 0, 32, 24), 0);
        // The exponent is what is uniform, so every magnitude from 1e3 to 1e38 gets its share of
        // rounds. Stopping at 38 keeps the tip finite, below the largest float of about 3.4e38.
        const float scale = std::pow(10.0f, std::uniform_real_distribution<float>(3, 38)(rng));
        const float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(rng);
        const float sx = std::uniform_real_distribution<float>(-8, 40)(rng);
        const float sy = std::uniform_real_distribution<float>(-8, 32)(rng);
        const float w = std::uniform_real_distribution<float>(0.5f, 4)(rng);
        const float c = std::cos(angle), s = std::sin(angle);
        // In strip order: the far tip, the two sides, the short tail. At angle 0 these are (sx +
        // scale, sy), (sx, sy + w), (sx, sy - w) and (sx - w, sy). The two triangles share the
        // edge between the sides and lie on opposite sides of it, so no pixel may be hit twice.
        const std::array<TLVertex, 4> kite = {
            test::Vertex(sx + c * scale, sy + s * scale, kOne), test::Vertex(sx - s * w, sy + c * w, kOne),
            test::Vertex(sx + s * w, sy - c * w, kOne), test::Vertex(sx - c * w, sy - s * w, kOne)};
        test::Draw(device, kite);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t p = target.Pixel(x, y);
                ASSERT_TRUE(p == 0 || p == 0x010101u) << round << ": " << x << "," << y;
                covered += p != 0;
            }
    }
    // The check on each pixel also accepts an empty surface, so this total, more than one pixel a
    // round on average, shows that the slivers really are drawn.
    EXPECT_GT(covered, 2000);
}

}  // namespace
}  // namespace orv
