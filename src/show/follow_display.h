#pragma once

#include "show/show_state.h"

namespace orv {

// Rebuilds the screen-sized display objects (Primary, BackSurface and the
// device drawing into it) at the size the display now reports, for a host
// whose window changes size while the show runs. The particles, camera,
// launch schedule and clock go on as they were; the new back surface starts
// black, with the font and colour that start-up gave the old one. Call it
// between frames, never inside one. The textures are kept.
void FollowDisplaySize(ShowState& show);

}  // namespace orv
