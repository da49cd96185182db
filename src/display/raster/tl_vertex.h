#pragma once

#include <cstdint>

namespace orv {

// One pre-transformed vertex: screen position in pixels, depth, reciprocal w,
// packed diffuse and specular colours (0xAARRGGBB), texture coordinates.
struct TLVertex {
    float sx = 0, sy = 0, sz = 0, rhw = 1;
    uint32_t color = 0, specular = 0;
    float tu = 0, tv = 0;
};

}  // namespace orv
