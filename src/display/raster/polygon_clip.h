#pragma once

#include "display/raster/tl_vertex.h"

namespace orv {

struct PointD {
    double x, y;
};

// A triangle cut by four lines has at most seven corners.
constexpr int kMaxClipped = 7;

// The part of the triangle v0 v1 v2 within kDirectRange of the origin on both
// axes, in double precision, corners in the triangle's order; returns how
// many (none when the triangle misses the square).
int ClipToDirectRange(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, PointD (&out)[kMaxClipped + 1]);

}  // namespace orv
