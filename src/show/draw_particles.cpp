#include "show/draw_particles.h"

namespace orv {

// FIXME: the projection and sprites come with the picture.
void DrawParticles(ShowState& show) { show.display.Device->BeginScene(); }

}  // namespace orv
