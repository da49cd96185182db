#pragma once

#include "patterns/shell_frame.h"

namespace orv {

// The ringed burst: an 85-particle sphere of one Kind chosen per burst (11 or
// 13 by the selector, or Kind 14 in one burst of four), its flash, then a flat
// ring of 20 Kind 11 particles in the plane of the widest ring, 1.4 times as
// fast and in a colour of its own.
void TypeFire(Sim& sim, const BurstOrigin& o, int selector);

// The ring: at the frame's ring index 4, scale 20.
inline constexpr int kGirdleRing = 4;
inline constexpr double kGirdleScale = 20;
inline constexpr double kGirdleSpeedFactor = 1.4;

}  // namespace orv
