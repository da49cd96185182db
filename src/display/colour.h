#pragma once

#include <cstdint>

namespace orv {

// Fractions 0..1 to a packed 0xAARRGGBB colour; a fraction above 1 gives 255,
// below 0 (or NaN) gives 0. Each channel is fraction x 255 rounded down.
uint32_t CreateColorRGBA(float r, float g, float b, float a);
inline uint32_t CreateColorRGB(float r, float g, float b) { return CreateColorRGBA(r, g, b, 1.0f); }

}  // namespace orv
