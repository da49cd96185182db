#pragma once

#include <array>
#include <cstdint>

#include "display/api/device.h"

namespace orv {

// A screen-aligned box from (x1, y1) to (x2, y2) in the current blend mode and
// texture, the texture spanning the whole box; colour is packed 0xAARRGGBB.
void DRAW_BOX(Device& device, std::array<TLVertex, 4>& QuadVertices, double x1, double y1, double x2, double y2,
              uint32_t colour);

}  // namespace orv
