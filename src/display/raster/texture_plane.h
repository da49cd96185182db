#pragma once

#include "display/raster/canvas.h"
#include "display/raster/span_constants.h"
#include "display/raster/tl_vertex.h"

namespace orv {

// How far, in texels, a quad's fourth vertex may lie off the texture plane of
// its first triangle for the quad to be drawn as one polygon.
constexpr double kPlaneSlack = 1.0 / 1024;

// Sets the texture addressing of k (texels, wrap masks, origin and steps) for
// the triangle v0 v1 v2 drawn on target: affine over the whole triangle
// (every vertex has the same reciprocal w), held exactly at an origin pixel
// near it. With a fourth vertex, returns whether it lies on that plane to
// within kPlaneSlack; without one, true.
bool SetTexturePlane(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const Canvas& texture,
                     const Canvas& target, SpanConstants& k, const TLVertex* fourth = nullptr);

}  // namespace orv
