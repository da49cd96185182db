#include "show/camera.h"

namespace orv {

// FIXME: placeholder until the simulation lands.
void AdvanceCamera(Camera& camera, Random& /*random*/) { camera.ViewCountdown -= 1; }

}  // namespace orv
