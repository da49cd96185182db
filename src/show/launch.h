#pragma once

#include "base/random.h"
#include "particles/table.h"
#include "show/launch_state.h"

namespace orv {

// Once per simulation step: count down and, when due, launch one shell.
void LaunchCheck(LaunchSchedule& launch, ParticleTable& t, Random& random);

}  // namespace orv
