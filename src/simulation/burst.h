#pragma once

#include "particles/sim.h"
#include "patterns/burst_origin.h"

namespace orv {

// The burst operations the update calls for live row i. Each spawns the
// burst's particles and frees row i before it returns.

// A shell at the top of its climb: one of the seven large patterns at random.
void Bom1(Sim& sim, int i);
// A Kind 12 spark whose Timer ran out: a SmallFire.
void Bom2(Sim& sim, int i);
// A Kind 13 spark whose Timer ran out: two Kind 15 sparks, one up and one
// down, and a Kind 9 flash, all in one colour.
void Bom3(Sim& sim, int i);

// A split spark's velocity at angles a and b, speed s, plus the bursting
// spark's own velocity.
Velocity SplitVelocity(double a, double b, float s, const BurstOrigin& o);

// The six cells a pattern reads from row i.
BurstOrigin OriginOf(const Particle& p);

}  // namespace orv
