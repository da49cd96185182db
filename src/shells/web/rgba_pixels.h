#pragma once

#include <cstdint>

namespace orv {

// count pixels from the surface's XRGB words (blue, green, red, padding in
// memory) into the canvas's order, red, green, blue, alpha, all opaque.
void XrgbToRgba(uint32_t* to, const uint32_t* from, int count);

}  // namespace orv
