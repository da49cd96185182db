/*
 * Tests how SetP, SetP2 and SetP3 find a row and fill it. The search starts at NextSlot, passes
 * over taken rows for at most 64 probes and wraps after row 2047; a spawn that finds no free row
 * is dropped without an error. NextSlot is shared by successive spawns and keeps the place where
 * the last search stopped. The tests set SlotUsed and NextSlot by hand, spawn, then read the table
 * back.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/failure.h"
#include "particles/spawn.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

using test::FillAll;
using test::LiveRows;
using test::StartedTable;

void SpawnAny(ParticleTable& t) { SetP2(t, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 50); }

// NextSlot stays on the row just taken, so the second spawn first probes row 0, finds it taken and
// goes on to row 1.
TEST(Spawn, EmptyTableTakesRowZeroAndLeavesNextSlotOnIt) {
    auto t = StartedTable();
    SpawnAny(*t);
    EXPECT_EQ(t->SlotUsed[0], -1);
    EXPECT_EQ(t->NextSlot, 0);
    SpawnAny(*t);
    EXPECT_EQ(t->SlotUsed[1], -1);
    EXPECT_EQ(t->NextSlot, 1);
    EXPECT_EQ(LiveRows(*t), 2);
}

TEST(Spawn, SixtyFourTakenRowsDropTheSpawnAndMoveNextSlotOn) {
    auto t = StartedTable();
    // Rows 10 to 73 are exactly 64, so the first spawn uses up its probes and stops at 74, where
    // the second succeeds at once.
    for (int i = 10; i <= 73; ++i) t->SlotUsed[i] = -1;
    t->NextSlot = 10;
    SpawnAny(*t);
    EXPECT_EQ(LiveRows(*t), 64);
    EXPECT_EQ(t->NextSlot, 74);
    SpawnAny(*t);
    EXPECT_EQ(t->SlotUsed[74], -1);
    EXPECT_EQ(t->NextSlot, 74);
}

TEST(Spawn, WrapsToRowZeroAndNeverTakesTheLastRow) {
    auto t = StartedTable();
    // Eight taken rows lead up to the wrap, so the ninth probe is row 0 and not row 2048.
    for (int i = 2040; i <= 2047; ++i) t->SlotUsed[i] = -1;
    t->NextSlot = 2040;
    SpawnAny(*t);
    EXPECT_EQ(t->SlotUsed[0], -1);
    EXPECT_EQ(t->SlotUsed[2048], 0);
    EXPECT_EQ(t->NextSlot, 0);
}

TEST(Spawn, AnyNonZeroFlagCountsAsTaken) {
    auto t = StartedTable();
    t->SlotUsed[0] = 1;
    SpawnAny(*t);
    EXPECT_EQ(t->SlotUsed[0], 1);
    EXPECT_EQ(t->SlotUsed[1], -1);
}

TEST(Spawn, FullTableDropsSilently) {
    auto t = StartedTable();
    FillAll(*t);
    t->NextSlot = 2000;
    const Particle before = t->rows[2000];
    SpawnAny(*t);
    // The dropped spawn still moves NextSlot, here past the end to row 16.
    EXPECT_EQ(t->NextSlot, (2000 + 64) % 2048);
    EXPECT_EQ(t->rows[2000].Kind, before.Kind);
}

// The probe rule one row at a time, against which every table below is held.
int ProbeModel(const ParticleTable& t, int& next) {
    // next is both input and result: it ends on the free row, or 64 rows further on when none was
    // found.
    for (int probes = 0; probes < kSpawnProbes; ++probes) {
        if (t.SlotUsed[next] == 0) return next;
        next = (next + 1) % kUsableRows;
    }
    return -1;
}

TEST(Spawn, ProbeFindsTheFirstFreeRowOfEveryCrowdedStretch) {
    std::mt19937 rng(7);
    // Starts near the end (where the probe wraps), at group edges and anywhere.
    const int starts[] = {0, 7, 8, 1983, 1984, 1985, 2000, 2040, 2047};
    for (int trial = 0; trial < 4000; ++trial) {
        auto t = StartedTable();
        // The first 900 trials use each of the nine starts 100 times.
        const int start = trial < 900 ? starts[trial % 9] : static_cast<int>(rng() % kUsableRows);
        // Mostly taken, as in a busy sky; now and then every row taken.
        const unsigned freeEvery = trial % 5 == 0 ? 0 : 1 + rng() % 80;
        // A freeEvery of 0 leaves no row free, and testing it first avoids a remainder by zero. At
        // 80, a stretch of 64 rows has no free one in about 45 of 100 tries.
        for (int i = 0; i < kUsableRows; ++i) t->SlotUsed[i] = freeEvery && rng() % freeEvery == 0 ? 0 : -1;
        t->NextSlot = static_cast<int16_t>(start);
        int next = start;
        const int want = ProbeModel(*t, next);
        const int liveBefore = LiveRows(*t);
        SpawnAny(*t);
        ASSERT_EQ(t->NextSlot, next) << "start " << start;
        // The comparison adds 1 for a successful spawn and 0 for a dropped one.
        ASSERT_EQ(LiveRows(*t), liveBefore + (want >= 0)) << "start " << start;
        if (want >= 0) {
            ASSERT_EQ(t->SlotUsed[want], -1) << "start " << start;
        }
    }
}

TEST(Spawn, ArgumentsGoToTheirColumnsRoundedToEven) {
    auto t = StartedTable();
    // The halves tell rounding to even from rounding up: 2.5 gives 2 while 3.5 gives 4, and both
    // 50.5 and 49.5 give 50.
    SetP2(*t, 2.5, 3.5, -2.5, 10.4, -10.6, 0.5, 100, 50.5, 49.5, 11, 62.5);
    const Particle& p = t->rows[0];
    const int got[] = {p.X, p.Y, p.Z, p.VX, p.VY, p.VZ, p.R, p.G, p.B, p.Kind, p.Extra, p.Timer};
    const int want[] = {2, 4, -2, 10, -11, 0, 100, 50, 50, 11, 0, 62};
    for (int c = 0; c < 12; ++c) EXPECT_EQ(got[c], want[c]) << "column " << c;
}

TEST(Spawn, ExtraAndTimerByOperation) {
    auto t = StartedTable();
    // Left-over values show that SetP clears both columns instead of leaving them.
    t->rows[0].Extra = 9;
    t->rows[0].Timer = 9;
    SetP(*t, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    SetP2(*t, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 60);
    SetP3(*t, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 60, 3);  // timer first, then extra
    const struct { int row, extra, timer; } cases[] = {{0, 0, 0}, {1, 0, 60}, {2, 3, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(t->rows[c.row].Extra, c.extra) << c.row;
        EXPECT_EQ(t->rows[c.row].Timer, c.timer) << c.row;
    }
}

// Code that relies on Alpha has to set it, since a reused row keeps the old value.
TEST(Spawn, LeavesThePreviousOccupantsAlpha) {
    auto t = StartedTable();
    t->rows[0].Alpha = 170;
    SpawnAny(*t);
    EXPECT_EQ(t->rows[0].Alpha, 170);
}

TEST(Spawn, ValueOutOfRangeFailsAtItsStoreAndLeavesTheRowFree) {
    auto t = StartedTable();
    // 40000 does not fit VY. The columns before it are already stored, but the row is not yet
    // marked as taken, so a later spawn can use it.
    EXPECT_THROW(SetP2(*t, 1, 2, 3, 4, 40000, 6, 7, 8, 9, 11, 50), Failure);
    const Particle& p = t->rows[0];
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.VX, 4);
    EXPECT_EQ(p.VY, 0);  // never stored
    EXPECT_EQ(p.Kind, 0);
    EXPECT_EQ(t->SlotUsed[0], 0);
}

}  // namespace
}  // namespace orv
