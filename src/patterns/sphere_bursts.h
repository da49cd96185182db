#pragma once

#include "patterns/shell_frame.h"

namespace orv {

// The six members of the shell frame. Each spawns its whole burst, 85 ring
// particles (SmallFire 21) and a centre flash, at the bursting particle's
// position. Draws: beta, alpha, the member's own per-burst draws, then per
// ring particle its colour, Kind and Timer draws, in that order.

// Burst colour; Kind 11, or in mode 1 Kind 14 turning to a second colour.
void NormalFire(Sim& sim, const BurstOrigin& o);
// A colour per particle, Kind 11, white flash.
void NormalFire2(Sim& sim, const BurstOrigin& o);
// Burst colour, about one particle in five Kind 13, the rest Kind 11.
void MixFire1(Sim& sim, const BurstOrigin& o);
// A colour per particle, Kind 13, white flash.
void SpFire2(Sim& sim, const BurstOrigin& o);
// Burst colour, Kind 16 glittering sparks. The selector is not used.
void TypeFire2(Sim& sim, const BurstOrigin& o, int selector);
// The small burst of a Kind 12 spark: 4 rings at scale 8, Kind 15, medium flash.
void SmallFire(Sim& sim, const BurstOrigin& o);

}  // namespace orv
