#pragma once

#include "base/random.h"
#include "particles/draw_source.h"
#include "particles/table.h"
#include "show/launch_state.h"

namespace orv {

// Once per simulation step: count down and, when the countdown drops below 0,
// launch one shell from the ground with SetP and set the next spacing.
void LaunchCheck(LaunchSchedule& launch, ParticleTable& t, DrawSource& random);
void LaunchCheck(LaunchSchedule& launch, ParticleTable& t, Random& random);

// The next countdown before rounding: LaunchSpan x r0 + LaunchBase, in single
// precision from the two fields.
float LaunchSpacing(int16_t LaunchSpan, int16_t LaunchBase, float r0);

inline constexpr int kGroundY = 2000;

}  // namespace orv
