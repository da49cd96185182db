#pragma once

#include <cstdint>

#include "display/render_state.h"
#include "display/surface.h"
#include "display/tl_vertex.h"

namespace orv {

// Which pixel loops draw: the fastest the processor offers (AVX2 when it has
// it), the SSE2 ones of the x86-64 baseline, or the plain reference loops that
// the tests hold the others to.
enum class RasterPath { Fast, Sse2, Reference };

struct SpanConstants;
struct FixedPoint;
class BandPool;

// Everything about a draw that the render state decides, chosen once per draw:
// the pixel loop (no per-pixel switch on blend or texture) and how the
// triangle's colour turns into blend factors.
class Rasterizer {
public:
    Rasterizer(Surface& target, const RenderState& state, const Surface* texture, RasterPath path);

    // Draws one triangle unless it runs counter-clockwise on screen, flat
    // shaded with the colour of its first vertex. Non-finite coordinates draw
    // nothing; everything is clipped to the target.
    void Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const;

    // Draws the strip of four v[0..3] as one convex polygon where that covers
    // the same pixels with the same colours as its two triangles; returns
    // false, having drawn nothing, where it does not.
    bool DrawQuad(const TLVertex* v) const;

    // Asks for the target rows under a small strip ahead of drawing it: a
    // sprite touches a few pixels on each of many rows, and waiting for each
    // row in turn would cost more than drawing it.
    void Prefetch(const TLVertex* vertices, int count) const;

private:
    using WalkFn = void (*)(const FixedPoint*, int, Surface&, const SpanConstants&, int64_t rowFrom, int64_t rowTo);

    // Walks the polygon, in bands of rows on the target's drawing threads when
    // it is large.
    void WalkPolygon(const FixedPoint* p, int n, const SpanConstants& k) const;

    // Sets k for the triangle; with a fourth vertex, tells whether it lies on
    // the triangle's texture plane.
    bool Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, SpanConstants& k,
                 const TLVertex* fourth = nullptr) const;
    void DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const SpanConstants& k) const;

    Surface& m_target;
    const Surface* m_texture;
    BandPool* m_bands;
    WalkFn m_walk;
    int m_srcBlend, m_destBlend;
    bool m_alphaBlend;
    int m_alphaOp, m_alphaArg1;
};

}  // namespace orv
