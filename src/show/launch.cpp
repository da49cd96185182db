#include "show/launch.h"

namespace orv {

// FIXME: placeholder until the simulation lands.
void LaunchCheck(LaunchSchedule& launch, ParticleTable& /*t*/, Random& /*random*/) { --launch.LaunchCountdown; }

}  // namespace orv
