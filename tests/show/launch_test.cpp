/*
 * Runs LaunchCheck step by step on a particle table, mostly with scripted draws, and compares the
 * countdown and the launched shell with values worked out by hand. A step that finds the countdown
 * at 0 takes eight draws in a fixed order, sets the next countdown and tries to place a shell; a
 * step that finds it positive takes no draw and lowers it by one. The scripts rely on that order,
 * so a draw added or moved shifts the values after it.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/numeric.h"
#include "particles/kinds.h"
#include "show/launch.h"
#include "support/scripted_draws.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::Draw24;
using test::LiveRows;
using test::ScriptedDraws;

// The countdown starts at 0, so the first LaunchCheck launches at once. With base 20 the span is
// 40 and the spacing runs from 20 to about 60.
LaunchSchedule Schedule(int16_t base) { return {0, base, static_cast<int16_t>(base + 20)}; }

// The other draws scale the same way: X is 0.75 x 2000 - 1000 = 500, VY is -800 - 0.5 x 600 =
// -1100, and Kind is 0.5 x 2 + 1 = 2.
TEST(Launch, TheFirstStepLaunchesOneShellFromTheDraws) {
    auto t = test::StartedTable();
    LaunchSchedule launch = Schedule(20);
    // colour 0.5 x 3 = 1.5: entry 2; spacing 40 x 0.25 + 20 = 30; then X, Z, VX, VY, VZ, Kind.
    ScriptedDraws draws({0.5f, 0.25f, 0.75f, 0.0f, 0.5f, 0.5f, test::kTopDraw, 0.5f});
    LaunchCheck(launch, *t, draws);
    EXPECT_EQ(draws.Taken(), 8u);
    EXPECT_EQ(launch.LaunchCountdown, 30);
    ASSERT_EQ(LiveRows(*t), 1);
    const Particle& p = t->rows[0];
    const int got[] = {p.X, p.Y, p.Z, p.VX, p.VY, p.VZ, p.R, p.G, p.B, p.Kind, p.Extra, p.Timer};
    const int want[] = {500, 2000, -1000, 0, -1100, 50, 50, 100, 50, kTrailingShell, 0, 0};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(got[c], want[c]) << "column " << c;
}

// With a countdown of 20 set in step 1, steps 2 to 21 bring it down to 0 and step 22 launches.
// Launches are recognised by the draws taken, since a step that only counts down takes none.
TEST(Launch, ACountdownOfNLaunchesAgainNPlusOneStepsLater) {
    auto t = test::StartedTable();
    LaunchSchedule launch = Schedule(20);
    ScriptedDraws draws({}, 0.0f);  // spacing 20
    std::vector<int> launchSteps;
    for (int step = 1; step <= 100; ++step) {
        const size_t before = draws.Taken();
        LaunchCheck(launch, *t, draws);
        if (draws.Taken() != before) launchSteps.push_back(step);
    }
    EXPECT_EQ(launchSteps, (std::vector<int>{1, 22, 43, 64, 85}));
}

TEST(Launch, SpacingBoundsBySetting) {
    // r0 = 0.5 gives the middle: 17.5 rounds to even 18 for "O1" = 5.
    const struct {
        int16_t base;
        int low, middle, high;
    } cases[] = {{5, 5, 18, 30}, {20, 20, 40, 60}, {100, 100, 160, 220}};
    for (const auto& c : cases) {
        const int16_t span = static_cast<int16_t>(c.base + 20);
        EXPECT_EQ(Round16(LaunchSpacing(span, c.base, 0.0f)), c.low) << c.base;
        EXPECT_EQ(Round16(LaunchSpacing(span, c.base, test::kTopDraw)), c.high) << c.base;
        EXPECT_EQ(Round16(LaunchSpacing(span, c.base, 0.5f)), c.middle) << c.base;
    }
}

// Both single-precision results are ties and go to the even number, so evaluating the spacing in
// double would move a launch by one step.
TEST(Launch, SpacingIsSinglePrecision) {
    // 40 r + 20 is exactly 24.5 in single precision (24.5000005 in double).
    EXPECT_EQ(Round16(LaunchSpacing(40, 20, Draw24(1887437))), 24);
    EXPECT_EQ(std::nearbyint(40.0 * Draw24(1887437) + 20), 25);
    // 25 r + 5 is exactly 6.5 (6.50000006 in double).
    EXPECT_EQ(Round16(LaunchSpacing(25, 5, Draw24(1006633))), 6);
    EXPECT_EQ(std::nearbyint(25.0 * Draw24(1006633) + 5), 7);
}

// The ties go to the even neighbour: -996.5 gives -996, but -801.5 gives -802.
TEST(Launch, ShellValuesAreSinglePrecision) {
    auto t = test::StartedTable();
    LaunchSchedule launch = Schedule(20);
    // X -996.5, VX -48.5, VY -801.5 and Kind 2.5 exactly, each of which double would round the other way.
    ScriptedDraws draws({0.0f, 0.0f, Draw24(29360), 0.5f, Draw24(251658), Draw24(41943), 0.5f, Draw24(12582913)});
    LaunchCheck(launch, *t, draws);
    const Particle& p = t->rows[0];
    EXPECT_EQ(p.X, -996);
    EXPECT_EQ(p.VX, -48);
    EXPECT_EQ(p.VY, -802);
    EXPECT_EQ(p.Kind, kTrailingShell);
}

TEST(Launch, ManyLaunchesStayInTheirRanges) {
    auto t = test::StartedTable();
    LaunchSchedule launch = Schedule(5);
    Random random(2024);
    int last = -1, launches = 0, kinds[4] = {}, colours[7] = {};
    for (int step = 0; step < 60000; ++step) {
        const int16_t before = launch.LaunchCountdown;
        LaunchCheck(launch, *t, random);
        // A countdown that was not 0 before the call means that this step launched nothing.
        if (before != 0) continue;
        ++launches;
        if (last >= 0) {
            ASSERT_GE(step - last, 5 + 1);
            ASSERT_LE(step - last, 5 + 25 + 1);
        }
        last = step;
        // After a successful launch NextSlot is the row just filled.
        const Particle& p = t->rows[t->NextSlot];
        ASSERT_GE(p.X, -1000);
        ASSERT_LE(p.X, 1000);
        ASSERT_EQ(p.Y, 2000);
        ASSERT_GE(p.Z, -1000);
        ASSERT_LE(p.Z, 1000);
        ASSERT_GE(p.VX, -50);
        ASSERT_LE(p.VX, 50);
        ASSERT_GE(p.VZ, -50);
        ASSERT_LE(p.VZ, 50);
        ASSERT_GE(p.VY, -1400);
        ASSERT_LE(p.VY, -800);
        ASSERT_GE(p.Kind, 1);
        ASSERT_LE(p.Kind, 3);
        ++kinds[p.Kind];
        for (int e = 0; e < 7; ++e) colours[e] += Colour{p.R, p.G, p.B} == t->Palette[e];
        // Nothing else frees rows in this loop, and over 3000 launches would not fit into 2048
        // rows.
        t->SlotUsed[t->NextSlot] = 0;  // keep the table empty
    }
    // Gaps average 17.5 + 1 steps, so 60000 steps give about 3240 launches.
    EXPECT_GT(launches, 3000);
    // A quarter plain, half trailing, a quarter two-stage; colours 0..3 only, the middle two twice as often.
    EXPECT_NEAR(kinds[2] / double(launches), 0.5, 0.03);
    EXPECT_NEAR(kinds[1] / double(launches), 0.25, 0.03);
    EXPECT_NEAR(colours[1] / double(launches), 1 / 3.0, 0.03);
    EXPECT_NEAR(colours[0] / double(launches), 1 / 6.0, 0.03);
    EXPECT_EQ(colours[4] + colours[5] + colours[6], 0);
}

// All eight draws are taken even when the shell is dropped, so a full table does not shift the
// random sequence. The search gives up after rows 0 to 63 and leaves NextSlot at 64.
TEST(Launch, NoFreeSlotDropsTheShellButTheScheduleGoesOn) {
    auto t = test::StartedTable();
    test::FillAll(*t);
    LaunchSchedule launch = Schedule(20);
    ScriptedDraws draws({}, 0.5f);
    LaunchCheck(launch, *t, draws);
    EXPECT_EQ(draws.Taken(), 8u);
    EXPECT_EQ(launch.LaunchCountdown, 40);
    EXPECT_EQ(t->NextSlot, 64);
}

// Base 32747 is the largest whose span, 32767, still fits 16 bits, but the countdown would be
// 32767 x 0.5 + 32747, about 49130.
TEST(Launch, ACountdownThatCannotFitFails) {
    auto t = test::StartedTable();
    LaunchSchedule launch = Schedule(32747);
    ScriptedDraws draws({}, 0.5f);
    EXPECT_THROW(LaunchCheck(launch, *t, draws), Failure);
}

}  // namespace
}  // namespace orv
