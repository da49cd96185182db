#pragma once

#include <cstdint>

#include "base/random.h"
#include "particles/sim.h"

namespace orv {

// One simulation step over rows 0..2047 in ascending order: move, drag, age,
// fade, spawn, burst, free, and count the live rows into LiveCount. A row
// spawned during the pass above the current one is met by the same pass.
void UpdateParticles(Sim& sim, int16_t ShowTails, int16_t ShowBursts);

// The same, drawing from the show's Random.
void UpdateParticles(ParticleTable& t, Random& random, int16_t ShowTails, int16_t ShowBursts);

}  // namespace orv
