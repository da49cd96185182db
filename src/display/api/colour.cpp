#include "display/api/colour.h"

#include <cfloat>
#include <cmath>

#include "base/failure.h"

namespace orv {

namespace {

uint32_t Channel(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 1.0f) return 255;
    return static_cast<uint32_t>(f * 255.0f);
}

}  // namespace

uint32_t CreateColorRGBA(float r, float g, float b, float a) {
    return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

void CreateD3DTLVertex(float x, float y, float z, float rhw, uint32_t colour, uint32_t specular, float u, float v,
                       TLVertex& vertex) {
    vertex.sx = x;
    vertex.sy = y;
    vertex.sz = z;
    vertex.rhw = rhw;
    vertex.color = colour;
    vertex.specular = specular;
    vertex.tu = u;
    vertex.tv = v;
}

float ToSingle(double value) {
    // Values up to half a unit in the last place above FLT_MAX still round to it.
    constexpr double limit = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::isfinite(value) && std::fabs(value) >= limit) throw Failure("number does not fit single precision");
    return static_cast<float>(value);
}

}  // namespace orv
