#pragma once

#include <memory>

#include "particles/table.h"

namespace orv::test {

// A table as start-up leaves it (on the heap: it is some 60 KB).
inline std::unique_ptr<ParticleTable> StartedTable() {
    auto t = std::make_unique<ParticleTable>();
    FreeAllSlotsAndFillKindSize(*t);
    ResetNextSlotAndPalette(*t);
    return t;
}

// Puts p into row and marks it live.
inline Particle& Place(ParticleTable& t, int row, const Particle& p) {
    t.rows[row] = p;
    t.SlotUsed[row] = -1;
    return t.rows[row];
}

inline int LiveRows(const ParticleTable& t) {
    int n = 0;
    for (int i = 0; i < kUsableRows; ++i) n += t.SlotUsed[i] == -1;
    return n;
}

// Every usable row live.
inline void FillAll(ParticleTable& t) {
    for (int i = 0; i < kUsableRows; ++i) t.SlotUsed[i] = -1;
}

}  // namespace orv::test
