#pragma once

#include "display/api/device.h"

namespace orv {

// Additive blending for the glowing particles: new = old + src x alpha.
void ADD_DRAW_MODE(Device& device);
// Alpha mixing for boxes, the title picture and the fade: new = src x alpha + old x (1 - alpha).
void MIX_DRAW_MODE(Device& device);

}  // namespace orv
