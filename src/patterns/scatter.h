#pragma once

#include "patterns/shell_frame.h"

namespace orv {

// The scatter burst: floor(m) + 1 Kind 12 sparks (9 to 32) in directions of
// their own, each in a colour of its own, and a white flash. Each spark later
// bursts into a SmallFire.
void SpFire1(Sim& sim, const BurstOrigin& o);

// A scatter spark's velocity: theta used as a polar angle over a full turn,
// phi as the azimuth; the relative speed is s.
Velocity ScatterVelocity(double theta, double phi, float s, const BurstOrigin& o);

}  // namespace orv
