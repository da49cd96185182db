#pragma once

#include <array>
#include <cstdint>

namespace orv {

// One row of the particle table: every cell a signed 16-bit integer.
struct Particle {
    int16_t X, Y, Z;     // world units, Y grows downwards
    int16_t VX, VY, VZ;  // tenths of a world unit per step
    int16_t R, G, B;     // percent
    int16_t Alpha;       // percent, may exceed 100
    int16_t Extra;       // Kind 14: Palette index of its second colour
    int16_t Kind;
    int16_t Timer;  // steps
};

inline constexpr int kTableRows = 2049;  // row 2048 exists but is never used
inline constexpr int kUsableRows = 2048;
inline constexpr int kKindCount = 33;
inline constexpr int kPaletteEntries = 65;

// R, G, B in percent.
using Colour = std::array<int16_t, 3>;

struct ParticleTable {
    std::array<Particle, kTableRows> rows{};
    std::array<int16_t, kTableRows> SlotUsed{};  // -1 live, 0 free
    int16_t NextSlot = 0;                        // where the next spawn starts looking, 0..2047
    std::array<int16_t, kKindCount> KindSize{};
    std::array<Colour, kPaletteEntries> Palette{};
    int16_t PaletteTop = 0;
    int LiveCount = 0;  // live rows met by the latest update pass
};

// Start-up fills: every usable slot free and KindSize filled; then NextSlot 0,
// the seven Palette entries and PaletteTop 6.
void FreeAllSlotsAndFillKindSize(ParticleTable& t);
void ResetNextSlotAndPalette(ParticleTable& t);

// Palette entry index; an index outside 0..64 is a failure, as any bad index is.
const Colour& PaletteEntry(const ParticleTable& t, int index);

}  // namespace orv
