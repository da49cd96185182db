#pragma once

#include <cstdint>

#include "base/random.h"
#include "particles/table.h"

namespace orv {

// One simulation step over rows 0..2047: move, drag, age, fade, spawn, burst, free.
void UpdateParticles(ParticleTable& t, Random& random, int16_t ShowTails, int16_t ShowBursts);

}  // namespace orv
