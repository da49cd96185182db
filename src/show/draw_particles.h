#pragma once

#include "show/show_state.h"

namespace orv {

// The frame's particle drawing: with tails when ShowTails is 1, plain sprites
// otherwise. Opens the device's scene.
void DrawParticles(ShowState& show);

}  // namespace orv
