#pragma once

#include "show/show_state.h"

namespace orv {

// The frame's particle drawing, first in the frame's scene: with tails when
// ShowTails is 1, plain sprites otherwise; additive blending, the glow bound
// when UseTexture is 1.
// With hold, on a screen of several drawing threads, the sprites are left
// held for the copy to the screen to draw (see HoldsDrawsForTheCopy).
void DrawParticles(ShowState& show, bool hold = false);

}  // namespace orv
