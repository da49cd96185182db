#pragma once

#include "show/show_state.h"

namespace orv {

// Everything after the particles: overlays, copy to the screen, frame clock,
// afterimage fade, load bar, end of scene.
void ComposeFrame(ShowState& show);

}  // namespace orv
