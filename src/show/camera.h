#pragma once

#include "base/random.h"
#include "show/camera_state.h"

namespace orv {

// Once per frame: count down the rest or move, turn and zoom, and recompute
// the four camera terms.
void AdvanceCamera(Camera& camera, Random& random);

}  // namespace orv
