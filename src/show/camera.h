#pragma once

#include "base/random.h"
#include "particles/draw_source.h"
#include "show/camera_state.h"

namespace orv {

// Once per frame: count down the rest or move, turn and zoom, and recompute
// the four camera terms.
void AdvanceCamera(Camera& camera, DrawSource& random);
void AdvanceCamera(Camera& camera, Random& random);

// The length of a rest, ViewInterval x r + ViewInterval / 2, in double.
double CameraRestFrames(double viewInterval, float r);
// The length of a move, u x 100 + 45, in single precision.
float CameraMoveFrames(float u);

inline constexpr float kNearestView = 2000;
inline constexpr float kFarthestView = 6000;

}  // namespace orv
