#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "display/raster/tl_vertex.h"

namespace orv {

// The root object's makers of packed colours and vertices.

// Fractions 0..1 to a packed 0xAARRGGBB colour; a fraction above 1 gives 255,
// below 0 (or NaN) gives 0. Each channel is fraction x 255 rounded down.
uint32_t CreateColorRGBA(float r, float g, float b, float a);
inline uint32_t CreateColorRGB(float r, float g, float b) { return CreateColorRGBA(r, g, b, 1.0f); }

// Fills one pre-transformed vertex. Inline, as ToSingle: every sprite makes
// four.
inline void CreateD3DTLVertex(float x, float y, float z, float rhw, uint32_t colour, uint32_t specular, float u,
                              float v, TLVertex& vertex) {
    vertex.sx = x;
    vertex.sy = y;
    vertex.sz = z;
    vertex.rhw = rhw;
    vertex.color = colour;
    vertex.specular = specular;
    vertex.tu = u;
    vertex.tv = v;
}

// A number converted to single precision, rounding to nearest. A finite value
// beyond the single range does not convert and raises Failure; NaN and the
// infinities carry over.
[[noreturn]] void ThrowBeyondSingle();
inline float ToSingle(double value) {
    // Values up to half a unit in the last place above FLT_MAX still round to it.
    constexpr double limit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(value) >= limit && std::isfinite(value)) [[unlikely]]
        ThrowBeyondSingle();
    return static_cast<float>(value);
}

}  // namespace orv
