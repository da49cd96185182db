/*
 * Puts the particle table into its starting state and reads the palette with a range check. On a
 * fresh table without the palette fill, PaletteTop stays 0 and every burst colour drawn is entry
 * 0, black.
 */
#include "particles/table.h"

#include <string>

#include "base/failure.h"

namespace orv {

void FreeAllSlotsAndFillKindSize(ParticleTable& t) {
    for (int i = 0; i < kUsableRows; ++i) t.SlotUsed[i] = 0;
    // Kinds missing from the list below keep size 0, which projects to a sprite scale of 0.
    t.KindSize.fill(0);
    const struct {
        int kind, size;
    } sizes[] = {
        {1, 128}, {2, 128}, {3, 192}, {7, 4096}, {8, 1024}, {9, 512}, {11, 64},
        {12, 96}, {13, 64}, {14, 64}, {15, 48},  {16, 96},  {17, 48},
    };
    for (const auto& s : sizes) t.KindSize[s.kind] = static_cast<int16_t>(s.size);
}

void ResetNextSlotAndPalette(ParticleTable& t) {
    t.NextSlot = 0;
    const int16_t palette[7][3] = {
        {100, 100, 100}, {100, 50, 50}, {50, 100, 50}, {50, 50, 100}, {100, 100, 50}, {50, 100, 100}, {100, 50, 100},
    };
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c) t.Palette[i][c] = palette[i][c];
    // The last filled index, not the count of 7: a colour draw u x 6 rounds to 0..6.
    t.PaletteTop = 6;
}

const Colour& PaletteEntry(const ParticleTable& t, int index) {
    if (index < 0 || index >= kPaletteEntries) throw Failure("palette index out of range: " + std::to_string(index));
    return t.Palette[index];
}

}  // namespace orv
