#pragma once

#include "show/show_state.h"

namespace orv {

// The frame's particle drawing, first in the frame's scene: with tails when
// ShowTails is 1, plain sprites otherwise; additive blending, the glow bound
// when UseTexture is 1.
void DrawParticles(ShowState& show);

}  // namespace orv
