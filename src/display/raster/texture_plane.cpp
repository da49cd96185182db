#include "display/raster/texture_plane.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/raster/fixed_point.h"

namespace orv {

namespace {

// Beyond this many texels a coordinate has no fraction left to address by.
constexpr double kTexelLimit = 0x1p40;

// A texel position and a per-pixel step as 16.16 fixed point, modulo 2^32:
// whole turns of 2^16 texels drop out, which every texture size divides.
uint32_t FixedPosition(double t) {
    return std::fabs(t) < kTexelLimit ? static_cast<uint32_t>(FloorToInt(t * 65536.0)) : 0;
}
uint32_t FixedStep(double g) { return std::fabs(g) < kTexelLimit ? static_cast<uint32_t>(RoundToInt(g * 65536.0)) : 0; }

// The screen-space shape of a triangle: edges from v0 and what the planes
// over it share.
struct Shape {
    double x0, y0;          // v0
    double ax, ay, bx, by;  // v1 - v0, v2 - v0
    double inverseArea;
    double ox, oy;  // origin pixel - v0
};

// One texture coordinate q (given at the three vertices, on the 0..1 scale
// of a texture side of size texels) as a plane over the shape: its value in
// texels at the origin and its steps, into at, ddx and ddy; returns its value
// in texels at (x, y).
// Inlined: it runs twice for every textured triangle.
[[gnu::always_inline]] inline double Plane(const Shape& s, double q0, double q1, double q2, double size, uint32_t& at,
                                           uint32_t& ddx, uint32_t& ddy, double x, double y) {
    const double gx = ((q1 - q0) * s.by - (q2 - q0) * s.ay) * s.inverseArea * size;
    const double gy = ((q2 - q0) * s.ax - (q1 - q0) * s.bx) * s.inverseArea * size;
    at = FixedPosition(q0 * size + gx * s.ox + gy * s.oy);
    ddx = FixedStep(gx);
    ddy = FixedStep(gy);
    return gx * (x - s.x0) + gy * (y - s.y0) + q0 * size;
}

}  // namespace

bool SetTexturePlane(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const Canvas& texture,
                     const Canvas& target, SpanConstants& k, const TLVertex* fourth) {
    Shape s;
    s.x0 = v0.sx;
    s.y0 = v0.sy;
    s.ax = v1.sx - s.x0;
    s.ay = v1.sy - s.y0;
    s.bx = v2.sx - s.x0;
    s.by = v2.sy - s.y0;
    s.inverseArea = 1.0 / (s.ax * s.by - s.bx * s.ay);
    const float minX = std::min({v0.sx, v1.sx, v2.sx}), minY = std::min({v0.sy, v1.sy, v2.sy});
    k.originX = static_cast<int>(std::clamp(minX, 0.0f, target.Width() - 1.0f));
    k.originY = static_cast<int>(std::clamp(minY, 0.0f, target.Height() - 1.0f));
    s.ox = k.originX - s.x0;
    s.oy = k.originY - s.y0;

    const double w = texture.Width(), h = texture.Height();
    const double fx = fourth ? fourth->sx : 0, fy = fourth ? fourth->sy : 0;
    const double u3 = Plane(s, v0.tu, v1.tu, v2.tu, w, k.tx0, k.txdx, k.txdy, fx, fy);
    const double v3 = Plane(s, v0.tv, v1.tv, v2.tv, h, k.ty0, k.tydx, k.tydy, fx, fy);
    k.texels = texture.Pixels();
    k.texShift = static_cast<uint32_t>(std::countr_zero(static_cast<unsigned>(texture.Width())));
    k.maskX = static_cast<uint32_t>(texture.Width() - 1);
    k.maskY = static_cast<uint32_t>(texture.Height() - 1);
    return !fourth || (std::fabs(u3 - fourth->tu * texture.Width()) <= kPlaneSlack &&
                       std::fabs(v3 - fourth->tv * texture.Height()) <= kPlaneSlack);
}

}  // namespace orv
