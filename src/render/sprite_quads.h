#pragma once

#include <array>
#include <cstdint>

#include "display/api/device.h"
#include "particles/table.h"
#include "render/projection.h"

namespace orv {

using Quad = std::array<TLVertex, 4>;

// The plain sprite: a diamond of half-diagonal 2 x H about the particle, with
// the texture square laid on it turned by 45 degrees, so the glow shows as a
// disc centred on the particle.
void FillEasyQuad(Quad& quad, const SpriteProjection& p, uint32_t colour);

// How a tail lies on the screen: its length factor L (at least 1), the angle a
// that turns the sprite so one corner points along the motion, and the turned
// half-width terms c = H cos a, s = H sin a.
struct TailShape {
    double L = 1;
    int16_t a = 0;
    double c = 0, s = 0;
};

// The row's velocity turned into the view (without the camera's shift) and
// measured against a depth of 2000. A zero depth there raises Failure.
TailShape MakeTailShape(const Particle& p, const ViewTerms& view, double H);

// The tail: a kite whose far corner lies L x H pixels straight behind the
// particle, its near corner H pixels ahead and its sides H pixels to either side.
void FillTailQuad(Quad& quad, const SpriteProjection& p, const TailShape& t, uint32_t colour);

// The head: the plain diamond turned by a, one corner pointing along the motion.
void FillHeadQuad(Quad& quad, const SpriteProjection& p, const TailShape& t, uint32_t colour);

}  // namespace orv
