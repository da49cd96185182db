#pragma once

#include <cstdint>

#include "display/raster/blend_rule.h"
#include "display/raster/canvas.h"
#include "display/raster/span_choice.h"
#include "display/raster/tl_vertex.h"

namespace orv {

class DrawBatch;
struct FixedPoint;
struct SpanConstants;

// Draws triangle strips onto one target with the pixel loop and blend factors
// of the rule last chosen: the loop is picked when the rule or texture
// changes, so a draw does no per-pixel switch on blend or texture and no
// choice at all.
class Rasterizer {
public:
    // While batch is open, the polygons go to it instead of to the target.
    Rasterizer(Canvas& target, DrawBatch& batch);

    // Takes the blend rule and texture (nullptr: none) for the draws that
    // follow, on the path asked for.
    void Choose(const BlendRule& blend, const Canvas* texture, RasterPath path);
    // The loops the draws run on: the path asked for, or SSE2 where AVX2
    // cannot run.
    RasterPath Path() const { return m_span.path; }

    // A strip of count >= 3 vertices: triangle i is (i, i+1, i+2), every
    // second one turned round, so four vertices give (0, 1, 2) and (1, 3, 2).
    void DrawStrip(const TLVertex* vertices, int count) const;

    // Draws one triangle unless it runs counter-clockwise on screen, flat
    // shaded with the colour of its first vertex. Non-finite coordinates draw
    // nothing; everything is clipped to the target.
    void Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const;

    // Draws the strip of four v[0..3] as one convex polygon where that covers
    // the same pixels with the same colours as its two triangles; returns
    // false, having drawn nothing, where it does not.
    bool DrawQuad(const TLVertex* v) const;

private:
    // Sets k for the triangle; with a fourth vertex, tells whether it lies on
    // the triangle's texture plane.
    bool Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, SpanConstants& k,
                 const TLVertex* fourth = nullptr) const;
    void DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const SpanConstants& k) const;
    // Walks the polygon now or hands it to the open batch.
    void Walk(const FixedPoint* p, int n, const SpanConstants& k) const;

    Canvas& m_target;
    DrawBatch& m_batch;
    BlendRule m_blend;
    const Canvas* m_texture = nullptr;
    SpanChoice m_span;
};

}  // namespace orv
