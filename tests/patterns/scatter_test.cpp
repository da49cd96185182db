/*
 * Tests the SpFire1 burst with scripted random draws, so that each result can be worked out by
 * hand. The burst draws s and m, then direction, colour and Timer for each spark, and spawns one
 * white flash last. As the tables start empty, sparks fill the rows from 0 and the flash takes the
 * row after them. ScatterVelocity is also called directly to check speed and direction apart from
 * rounding.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "particles/kinds.h"
#include "patterns/scatter.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::Draw24;
using test::LiveRows;
using test::ScriptedDraws;

const BurstOrigin kShell{-300, 500, 60, -8, 2, 14};

TEST(SpFire1, SpawnCallsFollowTheCountBound) {
    // m is 24 u + 8, and the sparks are counted from 0 up to and including m. For u = 0.5, m is
    // 20, which gives 21 sparks and the flash, 22 in all. The two neighbouring draws near 699051
    // sit on either side of m = 9, where one more spark appears.
    const struct {
        float mDraw;
        int spawns;
    } cases[] = {
        {0.0f, 10},            // m = 8: 9 sparks and the flash
        {Draw24(699050), 10},  // m = 8.999999
        {Draw24(699051), 11},  // m = 9
        {0.5f, 22},            // m = 20
        {test::kTopDraw, 33},  // m = 31.999998
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        ScriptedDraws draws({0.5f, c.mDraw}, 0.3f);
        Sim sim{*t, draws};
        SpFire1(sim, kShell);
        EXPECT_EQ(LiveRows(*t), c.spawns) << c.mDraw;
        // Two draws for the burst and four for each spark; the flash takes none. With 22 spawns
        // that makes 2 + 4 x 21 = 86.
        EXPECT_EQ(draws.Taken(), 2u + 4u * (c.spawns - 1)) << c.mDraw;
        for (int i = 0; i + 1 < c.spawns; ++i) {
            const Particle& p = t->rows[i];
            ASSERT_EQ(p.Kind, kBurstingSpark);
            ASSERT_EQ(p.X, kShell.X);
            ASSERT_EQ(p.Y, kShell.Y);
            ASSERT_EQ(p.Z, kShell.Z);
        }
        const Particle& flash = t->rows[c.spawns - 1];
        EXPECT_EQ(flash.Kind, kLargeFlash);
        EXPECT_EQ(flash.Timer, 2);
        EXPECT_EQ((Colour{flash.R, flash.G, flash.B}), (Colour{100, 100, 100}));
    }
}

TEST(SpFire1, TimersAndColoursPerSpark) {
    auto t = test::StartedTable();
    // s, m = 8 (9 sparks); then per spark theta, phi, colour, Timer.
    ScriptedDraws draws({0.5f, 0.0f, 0.1f, 0.2f, 0.0f, 0.0f, 0.1f, 0.2f, test::kTopDraw, test::kTopDraw, 0.1f, 0.2f,
                         0.5f, 0.5f, 0.1f, 0.2f, 0.25f, Draw24(1677722)},
                        0.3f);
    Sim sim{*t, draws};
    SpFire1(sim, kShell);
    // The colour index is 6 u rounded to even, so 0.5 gives palette entry 3 and the top draw gives
    // entry 6. The Timer is 5 u + 20.
    const struct {
        int row;
        Colour colour;
        int timer;
    } want[] = {
        {0, {100, 100, 100}, 20},  // 5 x 0 + 20
        {1, {100, 50, 100}, 25},   // 24.9999997 rounds up
        {2, {50, 50, 100}, 22},    // 22.5 to even
        {3, {50, 100, 50}, 20},    // 1.5 to even; 20.5 in single precision, to even
    };
    for (const auto& w : want) {
        EXPECT_EQ((Colour{t->rows[w.row].R, t->rows[w.row].G, t->rows[w.row].B}), w.colour) << w.row;
        EXPECT_EQ(t->rows[w.row].Timer, w.timer) << w.row;
    }
}

TEST(SpFire1, VelocityRelativeToTheShellHasLengthS) {
    const BurstOrigin o{0, 0, 0, 0, 0, 0};
    for (double phi : {0.0, 1.0, 4.0, 6.2}) {
        // With theta 0 the spark leaves along +Y whatever phi is.
        const Velocity v = ScatterVelocity(0, phi, 200, o);
        EXPECT_DOUBLE_EQ(v.vx, 0);
        EXPECT_DOUBLE_EQ(v.vy, 200);
        EXPECT_DOUBLE_EQ(v.vz, 0);
    }
    for (double theta : {0.3, 1.7, 3.0, 4.4, 6.28}) {
        for (double phi : {0.2, 2.5, 5.9}) {
            const Velocity v = ScatterVelocity(theta, phi, 333.25f, kShell);
            // The shell's own velocity is added to each spark, so it is taken off before
            // measuring. 333.25 is exact in single precision and brings no error of its own.
            EXPECT_NEAR(std::hypot(v.vx - kShell.VX, v.vy - kShell.VY, v.vz - kShell.VZ), 333.25, 1e-9);
        }
    }
}

TEST(SpFire1, FirstSparkDirectionFromItsDraws) {
    auto t = test::StartedTable();
    // theta = (0.25 x 3.14159) x 2, about a right angle; phi = 0: the spark leaves along +X.
    ScriptedDraws draws({0.0f, 0.0f, 0.25f, 0.0f}, 0.0f);
    Sim sim{*t, draws};
    SpFire1(sim, kShell);
    // Uses the same short value of pi as the burst. With speed 200 the sideways part is nearly
    // 200, so VX is -8 + 200 = 192, and the upward part is too small to move VY from 2.
    const double theta = (0.25 * 3.14159) * 2;
    EXPECT_EQ(t->rows[0].VX, std::nearbyint(kShell.VX + std::sin(theta) * 200));
    EXPECT_EQ(t->rows[0].VY, std::nearbyint(kShell.VY + 200 * std::cos(theta)));
    EXPECT_EQ(t->rows[0].VZ, kShell.VZ);
}

}  // namespace
}  // namespace orv
