#include "particles/update.h"

namespace orv {

// FIXME: placeholder until the simulation lands; counts live rows only.
void UpdateParticles(ParticleTable& t, Random& /*random*/, int16_t /*ShowTails*/, int16_t /*ShowBursts*/) {
    t.LiveCount = 0;
    for (int i = 0; i < kUsableRows; ++i)
        if (t.SlotUsed[i] == -1) ++t.LiveCount;
}

}  // namespace orv
