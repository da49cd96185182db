/*
 * Runs UpdateParticles one pass at a time over a hand-filled particle table and checks the 16-bit
 * values it stores, so the rounding of each step is pinned down along with the motion. A test
 * places rows, scripts the random draws, runs a pass and reads the rows back; a draw beyond the
 * script throws, which makes the number and order of draws part of what is tested. Row numbers
 * matter: the walk goes upward, so a particle spawned above its parent is updated in the same pass
 * and one spawned below waits for the next.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "particles/kinds.h"
#include "simulation/update.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::Draw24;
using test::LiveRows;
using test::Place;
using test::ScriptedDraws;

// GoogleTest builds a new fixture for each TEST_F, so no rows pass from one test to another.
// Within a test the table lives on between passes; cases that need a clean one assign a new
// StartedTable to t.
class UpdateTest : public ::testing::Test {
protected:
    // One pass with the given draws; fails the test if it draws more.
    void Step(std::vector<float> draws = {}, int16_t showTails = 1, int16_t showBursts = 1) {
        ScriptedDraws script(std::move(draws));
        Sim sim{*t, script};
        UpdateParticles(sim, showTails, showBursts);
        // Reached only when the pass returns: after a throw, drawsTaken keeps its earlier value.
        // Unused scripted draws raise no error, so a test that cares about too few draws has to
        // check this count.
        drawsTaken = script.Taken();
    }
    // One pass whose every draw is u.
    void StepWithDraws(float u) {
        ScriptedDraws script({}, u);
        Sim sim{*t, script};
        UpdateParticles(sim, 1, 1);
        drawsTaken = script.Taken();
    }

    std::unique_ptr<ParticleTable> t = test::StartedTable();
    size_t drawsTaken = 0;
};

// Fields not set here are value-initialised, so a test sets just what it is about. The grey of 100
// differs from the colours the tests expect a particle to take on later.
Particle Make(int kind, int timer = 0) {
    Particle p{};
    p.Kind = static_cast<int16_t>(kind);
    p.Timer = static_cast<int16_t>(timer);
    p.R = p.G = p.B = 100;
    return p;
}

// The new position is x + v / 10, rounded half to even and stored as an integer, so the fraction
// is lost in each pass instead of carried over. From 0 at velocity 15, three passes end at 6, not
// at 4.5.
TEST_F(UpdateTest, MovesByATenthRoundingToEven) {
    const struct {
        int x, v;
        int after[3];
    } cases[] = {
        {0, 15, {2, 4, 6}},                         // 1.5, 3.5, 5.5
        {1, 15, {2, 4, 6}},                         // 2.5, 3.5, 5.5
        {0, -15, {-2, -4, -6}}, {7, 4, {7, 7, 7}},  // a tenth of 4 never moves
        {0, 5, {0, 0, 0}},                          // 0.5 rounds back to 0 every time
        {1, 5, {2, 2, 2}},                          // 1.5 up, then 2.5 back to 2
    };
    for (const auto& c : cases) {
        Particle p = Make(0);  // a kind that is only moved
        p.X = p.Y = p.Z = static_cast<int16_t>(c.x);
        p.VX = p.VY = p.VZ = static_cast<int16_t>(c.v);
        Place(*t, 0, p);
        for (int k = 0; k < 3; ++k) {
            Step();
            const Particle& q = t->rows[0];
            EXPECT_EQ(q.X, c.after[k]) << c.x << "+" << c.v << " step " << k + 1;
            EXPECT_EQ(q.Y, c.after[k]);
            EXPECT_EQ(q.Z, c.after[k]);
            EXPECT_EQ(q.VX, c.v);
        }
    }
}

// The fading spark also fixes the order of steps: the move uses the velocity from before drag. 10
// + 3.5 = 13.5 gives 14, while a velocity already slowed to 33 would give 13.3 and so 13. The draw
// of 0.5 is too high for glitter to spawn a flash.
TEST_F(UpdateTest, EachAxisMovesOnItsOwn) {
    for (int kind : {0, int(kGlitter), int(kLargeFlash), int(kFadingSpark)}) {
        for (int axis = 0; axis < 3; ++axis) {
            Particle p = Make(kind, 100);
            p.X = p.Y = p.Z = 10;
            (axis == 0 ? p.VX : axis == 1 ? p.VY : p.VZ) = 35;
            Place(*t, 0, p);
            StepWithDraws(0.5f);
            const Particle& q = t->rows[0];
            EXPECT_EQ(q.X, axis == 0 ? 14 : 10) << kind << " axis " << axis;  // 13.5 to even
            EXPECT_EQ(q.Y, axis == 1 ? 14 : 10) << kind << " axis " << axis;
            EXPECT_EQ(q.Z, axis == 2 ? 14 : 10) << kind << " axis " << axis;
        }
    }
}

TEST_F(UpdateTest, OnlyRowsMarkedMinusOneAreCountedOrChanged) {
    Particle p = Make(kFadingSpark, 10);
    p.VX = 40;
    // Written directly because Place would mark the rows live. The value 1 in row 4 shows that a
    // nonzero mark is not enough.
    for (int row : {3, 4, 5}) t->rows[row] = p;
    t->SlotUsed[3] = 0;
    t->SlotUsed[4] = 1;
    t->SlotUsed[5] = -1;
    Step();
    EXPECT_EQ(t->LiveCount, 1);
    EXPECT_EQ(t->rows[3].VX, 40);
    EXPECT_EQ(t->rows[4].VX, 40);
    EXPECT_EQ(t->rows[4].Timer, 10);
    EXPECT_EQ(t->rows[5].VX, 38);
}

// Each velocity is multiplied by the kind's drag, the vertical one also gains the kind's pull, and
// the result is rounded half to even. Rounding lets small speeds persist: 9 x 0.95 = 8.55 returns
// to 9, so such a spark keeps drifting.
TEST_F(UpdateTest, DragRoundsEveryVelocity) {
    const struct {
        int kind, vx, vy, vxAfter, vyAfter;
    } cases[] = {
        {kFadingSpark, 40, 0, 38, 3},            // 38, 0.95 x 0 + 3
        {kFadingSpark, 9, 60, 9, 60},            // 8.55 rounds back; 57 + 3
        {kPlainShell, 24, -20, 24, -10},         // 23.52 rounds back; -19.6 + 10
        {kPlainShell, 25, -600, 24, -578},       // 24.5 to even; -588 + 10
        {kSmallSpark, 8, 30, 8, 30},             // 7.52; 28.2 + 2 = 30.2
        {kGlitteringSpark, -10, 120, -10, 120},  // -9.5 to even -10; 114 + 6
        {kBurstingSpark, 100, 100, 95, 98},      // the other sparks share 0.95 and 3
        {kSplittingSpark, 100, 100, 95, 98},
        {kColourChangingSpark, 100, 100, 95, 98},
        {kSmallSpark, 100, 100, 94, 96},
    };
    for (const auto& c : cases) {
        // Timer 100 keeps the bursting and splitting sparks from running out, and both shell cases
        // end with a negative VY, so no case bursts and row 0 is all there is to check.
        Particle p = Make(c.kind, 100);
        p.VX = p.VZ = static_cast<int16_t>(c.vx);
        p.VY = static_cast<int16_t>(c.vy);
        Place(*t, 0, p);
        StepWithDraws(0.5f);
        EXPECT_EQ(t->rows[0].VX, c.vxAfter) << "kind " << c.kind << " vx " << c.vx;
        EXPECT_EQ(t->rows[0].VZ, c.vxAfter);
        EXPECT_EQ(t->rows[0].VY, c.vyAfter) << "kind " << c.kind << " vy " << c.vy;
    }
}

// Alpha is twice the Timer from before this pass's ageing. A spark placed with 50 therefore lives
// through 50 passes and is freed in the 51st, which finds Timer 0 and writes Alpha 0.
TEST_F(UpdateTest, FadingSparkAlphaRunsDownThenFrees) {
    Place(*t, 0, Make(kFadingSpark, 50));
    for (int k = 1; k <= 50; ++k) {
        Step();
        ASSERT_EQ(t->rows[0].Alpha, 2 * (50 - (k - 1))) << "update " << k;  // 100, 98, ..., 2
        ASSERT_EQ(t->SlotUsed[0], -1) << "update " << k;
    }
    Step();
    EXPECT_EQ(t->rows[0].Alpha, 0);
    EXPECT_EQ(t->SlotUsed[0], 0);
}

// Alpha is 2 x Timer for fading and small sparks, 2 x Timer + 30 for bursting and splitting ones,
// and 2.5 x Timer for colour-changing ones. Glittering sparks use 2 x Timer capped at 100, hence
// the cases on both sides of 50.
TEST_F(UpdateTest, SparkAlphaByKind) {
    const struct {
        int kind, timer, alpha;
    } cases[] = {
        {kFadingSpark, 30, 60},         {kBurstingSpark, 30, 90},
        {kSplittingSpark, 30, 90},      {kColourChangingSpark, 25, 62},  // 62.5 rounds to even
        {kColourChangingSpark, 27, 68},                                  // 67.5 rounds to even
        {kSmallSpark, 30, 60},          {kGlitteringSpark, 51, 100},
        {kGlitteringSpark, 50, 100},    {kGlitteringSpark, 49, 98},
    };
    for (const auto& c : cases) {
        Place(*t, 0, Make(c.kind, c.timer));
        StepWithDraws(0.5f);
        EXPECT_EQ(t->rows[0].Alpha, c.alpha) << "kind " << c.kind << " timer " << c.timer;
        EXPECT_EQ(t->rows[0].Timer, c.timer - 1);
    }
}

// The range is checked after rounding, so -32767.5 fits as -32768 while 32767.5 becomes 32768 and
// fails. Intermediate results count too: for the splitting spark 2 x -16385 = -32770 fails,
// although adding 30 would bring it back into range.
TEST_F(UpdateTest, SparkAlphaAtTheEdgeOf16Bits) {
    const struct {
        int kind, timer;
        int alpha;
        bool fails;
    } cases[] = {
        {kColourChangingSpark, 13106, 32765, false},
        {kColourChangingSpark, -13107, -32768, false},  // -32767.5 to even
        {kColourChangingSpark, 13107, 0, true},         // 32767.5 rounds to 32768
        {kFadingSpark, 13107, 26214, false},
        {kFadingSpark, -16384, -32768, false},
        {kFadingSpark, 16384, 0, true},
        {kBurstingSpark, 16368, 32766, false},
        {kBurstingSpark, 16369, 0, true},    // 32738 + 30
        {kSplittingSpark, -16385, 0, true},  // 2 x Timer itself leaves 16 bits
        {kSmallSpark, 16383, 32766, false},
    };
    for (const auto& c : cases) {
        // A failing pass stops partway, so every case gets a table of its own.
        t = test::StartedTable();
        Place(*t, 0, Make(c.kind, c.timer));
        if (c.fails) {
            EXPECT_THROW(Step(), Failure) << c.kind << " " << c.timer;
            continue;
        }
        Step();
        EXPECT_EQ(t->rows[0].Alpha, c.alpha) << c.kind << " " << c.timer;
    }
}

TEST_F(UpdateTest, ColourChangingSparkTakesItsSecondColourAtTimer25) {
    Particle p = Make(kColourChangingSpark, 60);
    p.R = 100, p.G = 50, p.B = 50;
    // Extra is the palette entry of the second colour; entry 3 is (50, 50, 100). The change comes
    // in the pass that ages Timer to 25.
    p.Extra = 3;
    Place(*t, 0, p);
    for (int k = 1; k <= 34; ++k) Step();
    EXPECT_EQ(t->rows[0].Timer, 26);
    EXPECT_EQ(t->rows[0].B, 50);
    Step();  // the 35th: Timer 26 to 25
    EXPECT_EQ(t->rows[0].Timer, 25);
    EXPECT_EQ((Colour{t->rows[0].R, t->rows[0].G, t->rows[0].B}), (Colour{50, 50, 100}));
    for (int k = 36; k <= 60; ++k) Step();
    EXPECT_EQ(t->SlotUsed[0], -1);
    Step();  // the 61st
    EXPECT_EQ(t->SlotUsed[0], 0);
}

TEST_F(UpdateTest, ColourChangingSparkWithABadSecondColourFails) {
    // With Timer 26 the first pass already reaches 25 and uses Extra as a palette index. 65 is no
    // valid entry and must raise Failure.
    Particle p = Make(kColourChangingSpark, 26);
    p.Extra = 65;
    Place(*t, 0, p);
    EXPECT_THROW(Step(), Failure);
}

// Negative VY is upward. The sign is judged after this pass's drag and pull: -20 becomes -10 and
// the shell flies on, -5 becomes 5 and it bursts in that same pass.
TEST_F(UpdateTest, ShellBurstsOnceItsVerticalVelocityTurnsDownward) {
    Particle shell = Make(kPlainShell);
    shell.VY = -20;
    Place(*t, 0, shell);
    Step();
    EXPECT_EQ(t->rows[0].VY, -10);  // -19.6 + 10 rounds to -10
    EXPECT_EQ(t->rows[0].Alpha, 10);
    EXPECT_EQ(t->SlotUsed[0], -1);
    EXPECT_EQ(drawsTaken, 0u);

    t->rows[0].VY = -5;
    StepWithDraws(0.0f);          // pattern 0, NormalFire, mode 0
    EXPECT_EQ(t->rows[0].VY, 5);  // -4.9 + 10 = 5.1
    // The shell's row is free by the end of the pass, yet LiveCount below includes it, because it
    // was live when the walk met it.
    EXPECT_EQ(t->SlotUsed[0], 0);
    EXPECT_EQ(t->rows[1].Kind, kFadingSpark);
    // The burst's 86 rows lie above the shell, so this pass met them too.
    EXPECT_EQ(t->LiveCount, 1 + 86);
}

TEST_F(UpdateTest, TrailingShellDropsOneSmallSparkAfterItsMove) {
    Particle shell = Make(kTrailingShell);
    shell.X = 100, shell.Y = 1000, shell.Z = -100;
    // VY stays far below zero after drag, so the shell does not burst and the four scripted draws
    // all belong to the trail.
    shell.VX = 15, shell.VY = -900, shell.VZ = 0;
    Place(*t, 5, shell);  // the trail goes to row 0, below: this pass leaves it as spawned
    // c = 3u = 1.5 rounds to entry 2 (green); velocities 60u - 30.
    Step({0.5f, 0.0f, 0.75f, test::kTopDraw});
    ASSERT_EQ(LiveRows(*t), 2);
    const Particle& trail = t->rows[0];
    EXPECT_EQ(trail.Kind, kSmallSpark);
    EXPECT_EQ(trail.Timer, 30);
    EXPECT_EQ((Colour{trail.R, trail.G, trail.B}), (Colour{50, 100, 50}));
    EXPECT_EQ(trail.X, 102);  // 100 + 1.5 rounds to 102
    EXPECT_EQ(trail.Y, 910);
    EXPECT_EQ(trail.Z, -100);
    // After the colour, the draws set VX, VY and VZ in that order: 60 x 0 - 30 = -30, then 60 x
    // 0.75 - 30 = 15.
    EXPECT_EQ(trail.VX, -30);
    EXPECT_EQ(trail.VY, 15);
    EXPECT_EQ(trail.VZ, 30);  // 29.9999964 rounds up
    EXPECT_EQ(t->LiveCount, 1);
}

TEST_F(UpdateTest, TwoStageShellReleasesOneStageOnItsFirstUpdate) {
    Particle shell = Make(kTwoStageShell);
    shell.VX = 40, shell.VY = -1000, shell.VZ = -30;
    Place(*t, 5, shell);
    Step({0.9f});  // c = 2.7 rounds to entry 3 (blue)
    // For this kind Timer records that the stage has been released instead of counting down: 0
    // becomes 1 and stays there.
    EXPECT_EQ(t->rows[5].Timer, 1);
    ASSERT_EQ(t->SlotUsed[0], -1);
    const Particle& stage = t->rows[0];
    // After this step's drag: VX 39 (39.2), VY -970, VZ -29 (-29.4); then 0.7 of each.
    EXPECT_EQ(stage.Kind, kBurstingSpark);
    EXPECT_EQ(stage.Timer, 2);
    EXPECT_EQ(stage.VX, 27);  // 27.3
    EXPECT_EQ(stage.VY, -679);
    EXPECT_EQ(stage.VZ, -20);  // -20.3
    EXPECT_EQ((Colour{stage.R, stage.G, stage.B}), (Colour{50, 50, 100}));

    Step({0.1f});  // the draw is made every step, the stage never again
    EXPECT_EQ(drawsTaken, 1u);
    // The second pass also ages the stage in row 0 from 2 to 1, too early for it to burst, so the
    // live rows are still the shell and its stage.
    EXPECT_EQ(LiveRows(*t), 2);
    EXPECT_EQ(t->rows[5].Timer, 1);
}

// Alpha is (Timer - showTails) x 50 with the Timer from before ageing, so showTails acts as a
// number: 2 gives 0. For showBursts only zero or nonzero matters here, and zero frees the flash in
// its first pass.
TEST_F(UpdateTest, FlashesLiveTwoUpdatesOrNoneWithoutBursts) {
    const struct {
        int16_t tails, bursts;
        bool keptAfterFirst;
        int alpha;
    } cases[] = {
        {1, 1, true, 50}, {0, 1, true, 100}, {1, 0, false, 50}, {0, 0, false, 100}, {2, 5, true, 0},
    };
    for (int kind : {kLargeFlash, kMediumFlash, kSmallFlash}) {
        for (const auto& c : cases) {
            Place(*t, 0, Make(kind, 2));
            Step({}, c.tails, c.bursts);
            EXPECT_EQ(t->rows[0].Timer, 1);
            EXPECT_EQ(t->rows[0].Alpha, c.alpha) << kind;
            EXPECT_EQ(t->SlotUsed[0] == -1, c.keptAfterFirst) << kind << " bursts " << c.bursts;
            if (!c.keptAfterFirst) continue;
            Step({}, c.tails, c.bursts);
            EXPECT_EQ(t->SlotUsed[0], 0) << kind;
        }
    }
}

// A flash is freed when ageing brings Timer to exactly 0. Starting at 0 it goes to -1 and past
// that point, so it stays live while bursts are shown.
TEST_F(UpdateTest, FlashSpawnedWithTimerZeroOnlyGoesWithoutBursts) {
    Place(*t, 0, Make(kLargeFlash, 0));
    for (int k = 0; k < 5; ++k) Step();
    EXPECT_EQ(t->SlotUsed[0], -1);
    EXPECT_EQ(t->rows[0].Timer, -5);
}

TEST_F(UpdateTest, BurstingSparkShowsItsAlphaThenBurstsAtItsThirdUpdate) {
    Place(*t, 10, Make(kBurstingSpark, 2));
    Step();
    EXPECT_EQ(t->rows[10].Alpha, 34);
    Step();
    EXPECT_EQ(t->rows[10].Alpha, 32);
    // Timer is now 0, so this pass bursts. Only ten rows lie below row 10, so at least twelve of
    // the 22 new particles lie above it and are updated in this pass, which is why each draw needs
    // a value.
    StepWithDraws(0.5f);
    EXPECT_EQ(t->rows[10].Alpha, 30);
    EXPECT_EQ(t->SlotUsed[10], 0);
    EXPECT_EQ(LiveRows(*t), 22);  // one SmallFire: 21 sparks and the flash
    EXPECT_EQ(t->rows[0].Kind, kSmallSpark);
}

TEST_F(UpdateTest, SplittingSparkSplitsWhenItsTimerRunsOut) {
    // Row 10 leaves rows 0 to 2 for the two sparks and the flash, below the walk.
    Place(*t, 10, Make(kSplittingSpark, 0));
    StepWithDraws(0.5f);
    EXPECT_EQ(t->rows[10].Alpha, 30);
    EXPECT_EQ(LiveRows(*t), 3);
    EXPECT_EQ(t->rows[0].Kind, kSmallSpark);
    EXPECT_EQ(t->rows[1].Kind, kSmallSpark);
    EXPECT_EQ(t->rows[2].Kind, kSmallFlash);
}

// The two values are neighbouring draws on either side of 0.1, and shedding needs a draw below it.
// With atTenth just one draw is scripted, so taking a second for a glitter Timer would throw.
TEST_F(UpdateTest, GlitteringSparkShedsGlitterWithChanceOneTenth) {
    const float below = Draw24(1677721);    // 0.09999996
    const float atTenth = Draw24(1677722);  // 0.10000002
    Particle p = Make(kGlitteringSpark, 60);
    p.R = 50, p.G = 100, p.B = 100;
    Place(*t, 5, p);
    Step({atTenth});
    EXPECT_EQ(LiveRows(*t), 1);
    // (Timer + 30) x u2 with the Timer before ageing: (59 + 30) x 0.75 = 66.75 rounds to 67.
    Step({below, 0.75f});
    ASSERT_EQ(t->SlotUsed[0], -1);
    const Particle& g = t->rows[0];
    EXPECT_EQ(g.Kind, kGlitter);
    EXPECT_EQ(g.Timer, 67);
    EXPECT_EQ((Colour{g.R, g.G, g.B}), (Colour{50, 100, 100}));
    EXPECT_EQ(g.VX, 0);
    EXPECT_EQ(g.VY, 0);
    EXPECT_EQ(g.X, t->rows[5].X);
}

TEST_F(UpdateTest, GlitterAndTrailValuesAreSinglePrecision) {
    // Each draw lands the single-precision value exactly on a half where double
    // would land beside it.
    Particle spark = Make(kGlitteringSpark, 60);
    Place(*t, 5, spark);
    Step({0.0f, Draw24(2702996)});  // (60 + 30) u = 14.5: 14, not 15
    EXPECT_EQ(t->rows[0].Timer, 14);

    t = test::StartedTable();
    Place(*t, 5, Make(kGlitter, 37));
    Step({Draw24(1303635), 0.5f});  // (4 x 37) u = 11.5: 12, not 11
    EXPECT_EQ(t->rows[5].Alpha, 12);

    t = test::StartedTable();
    Particle shell = Make(kTrailingShell);
    shell.VY = -900;
    Place(*t, 5, shell);
    // The product 60 u is still slightly above 6.5 in single precision; the subtraction of 30 is
    // what rounds to exactly -23.5. Both operations must therefore be done in single precision.
    Step({0.0f, Draw24(1817532), 0.5f, 0.5f});  // 60 u - 30 = -23.5: -24, not -23
    EXPECT_EQ(t->rows[0].VX, -24);
}

// Each glitter takes two draws: the first scales Alpha, 4 x Timer x u, and the second spawns a
// small flash when below 0.01. In the second pass Timer is 9, so Alpha is 36 x 0.5 = 18.
TEST_F(UpdateTest, GlitterFlickersFlashesAndExpires) {
    Particle p = Make(kGlitter, 10);
    p.VX = 7;  // neither slowed nor pulled down
    Place(*t, 5, p);
    const float atHundredth = Draw24(167773);  // 0.01000005
    const float below = Draw24(167772);        // 0.00999999
    Step({0.5f, atHundredth});                 // Alpha (4 x 10) x 0.5
    EXPECT_EQ(t->rows[5].Alpha, 20);
    EXPECT_EQ(t->rows[5].VX, 7);
    EXPECT_EQ(t->rows[5].VY, 0);
    EXPECT_EQ(LiveRows(*t), 1);
    Step({0.5f, below});
    EXPECT_EQ(t->rows[5].Alpha, 18);
    ASSERT_EQ(t->SlotUsed[0], -1);
    EXPECT_EQ(t->rows[0].Kind, kSmallFlash);
    EXPECT_EQ(t->rows[0].Timer, 2);

    Place(*t, 6, Make(kGlitter, 0));
    // A leftover Alpha shows that the last pass really writes 0 before freeing the row.
    t->rows[6].Alpha = 99;
    t->SlotUsed[0] = 0;
    // Row 5 would otherwise take the two scripted draws before row 6 is reached.
    t->SlotUsed[5] = 0;
    Step({0.9f, 0.5f});
    EXPECT_EQ(t->rows[6].Alpha, 0);
    EXPECT_EQ(t->SlotUsed[6], 0);
}

TEST_F(UpdateTest, LiveCountIncludesRowsSpawnedAboveTheWalk) {
    for (int row : {100, 200, 300}) Place(*t, row, Make(kFadingSpark, 20));
    Step();
    EXPECT_EQ(t->LiveCount, 3);

    // A trail into row 0 (below the shell) waits for the next pass...
    Particle shell = Make(kTrailingShell);
    shell.VY = -900;
    t = test::StartedTable();
    Place(*t, 5, shell);
    StepWithDraws(0.5f);
    EXPECT_EQ(t->LiveCount, 1);
    EXPECT_EQ(t->rows[0].Timer, 30);
    // ...one into row 1 (above the shell) is moved, aged and counted at once.
    t = test::StartedTable();
    Place(*t, 0, shell);
    StepWithDraws(0.5f);
    EXPECT_EQ(t->LiveCount, 2);
    EXPECT_EQ(t->rows[1].Timer, 29);
    EXPECT_EQ(t->rows[1].Alpha, 60);
}

// Three different results leave 16 bits: the position 32767 + 10, a spark's Timer of -32768, for
// which neither doubling nor ageing fits, and a flash's Alpha of -34900.
TEST_F(UpdateTest, OverflowFails) {
    Particle far = Make(0);
    far.X = 32767;
    far.VX = 100;
    Place(*t, 0, far);
    EXPECT_THROW(Step(), Failure);

    t = test::StartedTable();
    Place(*t, 0, Make(kFadingSpark, -32768));
    EXPECT_THROW(Step(), Failure);

    t = test::StartedTable();
    Place(*t, 0, Make(kLargeFlash, 2));
    EXPECT_THROW(Step({}, 700, 1), Failure);  // (2 - 700) x 50 leaves 16 bits
}

// A second generator with the same seed replays the pass: its first draw gives the trail's colour,
// the next three stand for the velocities. If the pass took any other number of draws, the two
// sources would be out of step at the last check.
TEST(UpdateWithRandom, DrawsFromTheShowsSource) {
    auto t = test::StartedTable();
    Particle shell = Make(kTrailingShell);
    shell.VY = -900;
    Place(*t, 5, shell);
    Random random(42);
    UpdateParticles(*t, random, 1, 1);
    Random mirror(42);
    const float c = 3.0f * mirror.Next();
    mirror.Next();
    mirror.Next();
    mirror.Next();
    EXPECT_EQ(t->rows[0].R, PaletteEntry(*t, static_cast<int>(std::nearbyint(c)))[0]);
    EXPECT_EQ(random.Next(), mirror.Next());  // four draws taken, no more
}

}  // namespace
}  // namespace orv
