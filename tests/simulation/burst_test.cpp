/*
 * Bursts single particles with Bom1, Bom2 and Bom3 and checks the rows they spawn, the number of
 * draws they take and the release of the burst particle's own row. Each test places one particle
 * in a table, scripts the draws and wraps both in a Sim. New particles go into free rows from
 * NextSlot onwards, so the tests can tell by row number which spawn is which. When the old row is
 * released matters: in Bom1 and Bom2 it stays occupied while the pattern spawns, in Bom3 it is
 * free before the flash is placed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "particles/kinds.h"
#include "simulation/burst.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::Draw24;
using test::FillAll;
using test::LiveRows;
using test::Place;
using test::ScriptedDraws;

// Builds a particle of any kind, shells included. Colour and timer stay 0, so a colour or timer
// found on a spawned row was set by the burst.
Particle Spark(int kind, int x, int y, int z, int vx, int vy, int vz) {
    Particle p{};
    p.Kind = static_cast<int16_t>(kind);
    p.X = static_cast<int16_t>(x), p.Y = static_cast<int16_t>(y), p.Z = static_cast<int16_t>(z);
    p.VX = static_cast<int16_t>(vx), p.VY = static_cast<int16_t>(vy), p.VZ = static_cast<int16_t>(vz);
    return p;
}

// Bom1 with the pattern draw u and every later draw 0.5.
struct PatternCase {
    // Chooses the pattern by sevenths of the range: 1/7 + 0.01 times 7 is 1.07, which selects the
    // second one. The added 0.01 keeps rounding from falling back into the seventh before.
    float u;
    int spawns;     // on an empty table
    int sparkKind;  // of the first spawn
    // Counts the pattern draw too. One draw more or less would change everything that follows in a
    // seeded run.
    size_t draws;
};

TEST(Bom1, PicksOneOfSevenPatternsAndFreesTheShell) {
    const PatternCase cases[] = {
        {0.0f, 86, kFadingSpark, 1 + 6 + 85},                           // NormalFire, mode Int(2 x 0.5) = 1 ...
        {1 / 7.0f + 0.01f, 86, kFadingSpark, 1 + 3 + 170},              // NormalFire2
        {2 / 7.0f + 0.01f, 22, kBurstingSpark, 1 + 2 + 21 * 4},         // SpFire1: m = 20, 21 sparks
        {3 / 7.0f + 0.01f, 86, kFadingSpark, 1 + 4 + 170},              // MixFire1: 0.5 is not below 0.2
        {4 / 7.0f + 0.01f, 86, kSplittingSpark, 1 + 3 + 170},           // SpFire2
        {5 / 7.0f + 0.01f, 106, kSplittingSpark, 2 + 6 + 85 + 1 + 20},  // TypeFire, selector 1, style 2
        {test::kTopDraw, 86, kGlitteringSpark, 2 + 4 + 85},             // TypeFire2
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        // The last row is far from the at most 106 rows filled from row 0, so the spawns lie in
        // one unbroken run that the loop below can index.
        Place(*t, 2047, Spark(kPlainShell, 10, 300, -20, 5, 2, -5));
        ScriptedDraws draws({c.u}, 0.5f);
        Sim sim{*t, draws};
        Bom1(sim, 2047);
        EXPECT_EQ(t->SlotUsed[2047], 0) << c.u;
        EXPECT_EQ(LiveRows(*t), c.spawns) << c.u;
        EXPECT_EQ(draws.Taken(), c.draws) << c.u;
        // NormalFire in mode 1 makes Kind 14; the others as listed.
        const int kind = c.u == 0.0f ? kColourChangingSpark : c.sparkKind;
        EXPECT_EQ(t->rows[0].Kind, kind) << c.u;
        for (int i = 0; i < c.spawns; ++i) {
            ASSERT_EQ(t->rows[i].X, 10);
            ASSERT_EQ(t->rows[i].Y, 300);
            ASSERT_EQ(t->rows[i].Z, -20);
        }
    }
}

// The pattern draw 0.75 x 7 = 5.25 selects TypeFire, and the selector then splits at one half.
// Rows 0 and 84 are the first and last of the 85 sphere sparks.
TEST(Bom1, SelectorIsTheDrawAfterThePattern) {
    const struct {
        float selectorDraw;
        int sphereKind;
    } cases[] = {{0.49f, kFadingSpark}, {0.5f, kSplittingSpark}};
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        Place(*t, 2047, Spark(kPlainShell, 0, 0, 0, 0, 0, 0));
        // TypeFire: beta, alpha, colour, s, style Int(4 x 0.1) = 0, k2.
        ScriptedDraws draws({0.75f, c.selectorDraw, 0, 0, 0, 0, 0.1f, 0}, 0.5f);
        Sim sim{*t, draws};
        Bom1(sim, 2047);
        EXPECT_EQ(t->rows[0].Kind, c.sphereKind) << c.selectorDraw;
        EXPECT_EQ(t->rows[84].Kind, c.sphereKind);
    }
}

// The shell's row counts as occupied until the pattern has run. If it were freed earlier, a spawn
// that searched row 700 could take it and would then be wiped out by the release.
TEST(Bom1, FreesTheShellEvenWhenEverySpawnIsDropped) {
    auto t = test::StartedTable();
    FillAll(*t);
    t->rows[700] = Spark(kPlainShell, 0, 0, 0, 0, 5, 0);
    ScriptedDraws draws({}, 0.3f);
    Sim sim{*t, draws};
    Bom1(sim, 700);
    EXPECT_EQ(t->SlotUsed[700], 0);
    EXPECT_EQ(LiveRows(*t), 2047);
}

// The 22 spawns fill rows 0 to 9 and 11 to 22, so the flash, spawned last, is in row 22 and not
// 21.
TEST(Bom2, MakesOneSmallFireAndFreesTheSpark) {
    auto t = test::StartedTable();
    Place(*t, 10, Spark(kBurstingSpark, 1, 2, 3, 4, 5, 6));
    ScriptedDraws draws({}, 0.5f);
    Sim sim{*t, draws};
    Bom2(sim, 10);
    EXPECT_EQ(t->SlotUsed[10], 0);
    EXPECT_EQ(LiveRows(*t), 22);
    EXPECT_EQ(draws.Taken(), 4u + 21u);
    EXPECT_EQ(t->rows[22].Kind, kMediumFlash);  // row 10 was taken while the pattern ran
}

// The figures follow vx = s sin b cos a and vy = s cos b. Adding half a turn to both angles flips
// the sign of sin b and of cos a, which cancels in vx, while cos b flips once and turns vy around.
TEST(SplitVelocity, TheTwoSparksMirrorInTheHorizontalPlane) {
    const BurstOrigin rest{0, 0, 0, 0, 0, 0};
    const float s = 250;
    const Velocity first = SplitVelocity(0, 1.5, s, rest);
    const Velocity second = SplitVelocity(0 + 3.14159, 1.5 + 3.14159, s, rest);
    EXPECT_NEAR(first.vx, s * 0.9975, 0.01);
    EXPECT_NEAR(first.vy, s * 0.0707, 0.01);
    EXPECT_NEAR(first.vz, 0, 1e-12);
    EXPECT_NEAR(second.vx, s * 0.9975, 0.01);
    EXPECT_NEAR(second.vy, -s * 0.0707, 0.01);
    // The shortfall is about 0.0000027, which times 250 gives roughly 0.0007; hence the wider
    // tolerance than for the first spark.
    EXPECT_NEAR(second.vz, 0, 0.001);  // 3.14159 falls short of pi
    for (const Velocity& v : {first, second}) EXPECT_NEAR(std::hypot(v.vx, v.vy, v.vz), s, 1e-4);
    // The velocity of the bursting particle is added to each component unchanged.
    const Velocity moving = SplitVelocity(0, 1.5, s, {0, 0, 0, 10, -20, 30});
    EXPECT_DOUBLE_EQ(moving.vx, first.vx + 10);
    EXPECT_DOUBLE_EQ(moving.vy, first.vy - 20);
    EXPECT_DOUBLE_EQ(moving.vz, first.vz + 30);
}

// The six draws are, in order, colour, speed, the two angles and the two spark timers. The flash
// takes none: it stands still here and has a fixed timer of 2.
TEST(Bom3, SplitsIntoTwoSparksAndAFlashInOneColour) {
    auto t = test::StartedTable();
    Place(*t, 40, Spark(kSplittingSpark, 100, 200, 300, 0, 0, 0));
    // c = 0.5 x 6 = 3 (blue); s = 250; a = 0; b about 1.5; timers 20 u + 40 = 50 and 40.
    const float bDraw = static_cast<float>(1.5 / 6.28318);
    // Dividing by 6.28318 above undoes the scaling of the draw to a full turn, so b comes out at
    // about 1.5.
    ScriptedDraws draws({0.5f, 0.5f, 0.0f, bDraw, 0.5f, 0.0f});
    Sim sim{*t, draws};
    Bom3(sim, 40);
    EXPECT_EQ(draws.Taken(), 6u);
    EXPECT_EQ(t->SlotUsed[40], 0);
    ASSERT_EQ(LiveRows(*t), 3);
    // 250 x (0.9975, 0.0707, 0) = (249.4, 17.7, 0) and its mirror.
    const struct {
        int row, vx, vy, vz, kind, timer;
    } want[] = {{0, 249, 18, 0, kSmallSpark, 50}, {1, 249, -18, 0, kSmallSpark, 40}, {2, 0, 0, 0, kSmallFlash, 2}};
    for (const auto& w : want) {
        const Particle& p = t->rows[w.row];
        EXPECT_EQ(p.VX, w.vx) << w.row;
        EXPECT_EQ(p.VY, w.vy) << w.row;
        EXPECT_EQ(p.VZ, w.vz) << w.row;
        EXPECT_EQ(p.Kind, w.kind) << w.row;
        EXPECT_EQ(p.Timer, w.timer) << w.row;
        EXPECT_EQ((Colour{p.R, p.G, p.B}), (Colour{50, 50, 100})) << w.row;
        EXPECT_EQ(p.X, 100);
        EXPECT_EQ(p.Y, 200);
        EXPECT_EQ(p.Z, 300);
    }
}

// The two ties round in opposite directions, 40.5 down to 40 and 41.5 up to 42. In double both
// timers would be 41.
TEST(Bom3, SparkTimersAreSinglePrecision) {
    auto t = test::StartedTable();
    Place(*t, 40, Spark(kSplittingSpark, 0, 0, 0, 0, 0, 0));
    // 20 u + 40 = 40.5 exactly in single precision (40.5000007 in double): 40.
    ScriptedDraws draws({0.5f, 0.5f, 0.0f, 0.0f, Draw24(419431), Draw24(1258290)});
    Sim sim{*t, draws};
    Bom3(sim, 40);
    EXPECT_EQ(t->rows[0].Timer, 40);
    EXPECT_EQ(t->rows[1].Timer, 42);  // 41.5 exactly (41.4999986 in double): 42, not 41
}

// The draw is multiplied by 6 and rounded, so the first and last of the seven entries get only
// half the width of the others. The single-precision tie at 5.5 goes to the even entry, 6.
TEST(Bom3, ColourEdgesOfTheSixEntryDraw) {
    const struct {
        float u;
        Colour colour;
    } cases[] = {
        {Draw24(1398101), {100, 100, 100}},  // 0.4999999: white
        {Draw24(1398102), {100, 50, 50}},    // 0.5000002: red
        {Draw24(15379114), {100, 50, 100}},  // exactly 5.5 in single precision: magenta (double: 5.4999998, cyan)
        {test::kTopDraw, {100, 50, 100}},
    };
    for (const auto& c : cases) {
        auto t = test::StartedTable();
        Place(*t, 40, Spark(kSplittingSpark, 0, 0, 0, 0, 0, 0));
        ScriptedDraws draws({c.u}, 0.5f);
        Sim sim{*t, draws};
        Bom3(sim, 40);
        // Both sparks and the flash share the one colour draw.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ((Colour{t->rows[row].R, t->rows[row].G, t->rows[row].B}), c.colour) << c.u;
    }
}

// The row is released after the two sparks have searched and before the flash does. The flash
// finds 128 and 129 occupied and takes 130, so its position must come from values that survive the
// release, and nothing may clear the row afterwards.
TEST(Bom3, TheFlashMayTakeTheSplitSparksOwnRow) {
    auto t = test::StartedTable();
    FillAll(*t);
    t->rows[130] = Spark(kSplittingSpark, 5, 6, 7, 0, 0, 0);
    t->NextSlot = 0;  // the sparks probe 0..63 and 64..127 in vain; the flash looks from 128
    ScriptedDraws draws({}, 0.5f);
    Sim sim{*t, draws};
    Bom3(sim, 130);
    EXPECT_EQ(t->SlotUsed[130], -1);
    EXPECT_EQ(t->rows[130].Kind, kSmallFlash);
    EXPECT_EQ(t->rows[130].X, 5);
    EXPECT_EQ(t->NextSlot, 130);
}

}  // namespace
}  // namespace orv
