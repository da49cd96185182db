#pragma once

#include <functional>

#include "show/show_state.h"

namespace orv {

// The frame's particle drawing, first in the frame's scene: with tails when
// ShowTails is 1, plain sprites otherwise; additive blending, the glow bound
// when UseTexture is 1.
// With hold, on a screen of several drawing threads, the sprites are left
// held for the copy to the screen to draw (see HoldsDrawsForTheCopy), or for
// the held draws' run where the screen shows the back surface. first, if
// any, is what they follow wherever they are drawn (see Device::BeginBatch).
void DrawParticles(ShowState& show, bool hold = false, std::function<void()> first = {});

}  // namespace orv
