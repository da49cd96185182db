/*
 * Checks the two start-up fills of a particle table and the bounds check of PaletteEntry. The
 * fills are called on tables holding other values first, so that a field left untouched shows up.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "particles/table.h"
#include "support/table_fixture.h"

namespace orv {
namespace {

TEST(StartUpFills, FreeEverySlotAndFillKindSize) {
    auto t = std::make_unique<ParticleTable>();
    t->SlotUsed.fill(-1);
    // The last row starts at 0, so the fill need not clear it but must not mark it.
    t->SlotUsed[kTableRows - 1] = 0;
    FreeAllSlotsAndFillKindSize(*t);
    for (int i = 0; i < kTableRows; ++i) EXPECT_EQ(t->SlotUsed[i], 0) << i;

    const struct {
        int kind, size;
    } sizes[] = {
        {1, 128}, {2, 128}, {3, 192}, {7, 4096}, {8, 1024}, {9, 512}, {11, 64},
        {12, 96}, {13, 64}, {14, 64}, {15, 48},  {16, 96},  {17, 48},
    };
    // Starts as all zeros, so kinds without an entry, such as 4 or 10, must have size 0.
    std::array<int, kKindCount> expected{};
    for (const auto& s : sizes) expected[s.kind] = s.size;
    for (int k = 0; k < kKindCount; ++k) EXPECT_EQ(t->KindSize[k], expected[k]) << "kind " << k;
}

TEST(StartUpFills, NextSlotAndPalette) {
    auto t = std::make_unique<ParticleTable>();
    t->NextSlot = 700;
    ResetNextSlotAndPalette(*t);
    EXPECT_EQ(t->NextSlot, 0);
    // PaletteTop is the index of the last colour filled in, not the number of colours, which is
    // seven.
    EXPECT_EQ(t->PaletteTop, 6);
    const Colour expected[] = {{100, 100, 100}, {100, 50, 50},  {50, 100, 50}, {50, 50, 100},
                               {100, 100, 50},  {50, 100, 100}, {100, 50, 100}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t->Palette[i], expected[i]) << i;
    for (int i = 7; i < kPaletteEntries; ++i) EXPECT_EQ(t->Palette[i], (Colour{0, 0, 0})) << i;
}

TEST(PaletteEntry, IndexOutsideTheTableFails) {
    auto t = test::StartedTable();
    EXPECT_EQ(PaletteEntry(*t, 3), (Colour{50, 50, 100}));
    // Index 64 is the last valid one and is black after start-up; one step beyond either end
    // throws.
    EXPECT_EQ(PaletteEntry(*t, 64), (Colour{0, 0, 0}));
    EXPECT_THROW(PaletteEntry(*t, 65), Failure);
    EXPECT_THROW(PaletteEntry(*t, -1), Failure);
}

}  // namespace
}  // namespace orv
