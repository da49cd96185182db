/*
 * Turns triangles and strips into polygon walks, using the span that Choose picked for the current
 * state. A draw rejects what cannot show, snaps the vertices to sub-pixels and has Prepare fill
 * the span constants. Walk then draws the polygon at once or adds it to the batch while that is
 * open. The texture is kept by pointer, so it must stay alive until the next Choose.
 */
#include "display/raster/rasterizer.h"

#include <cmath>

#include "display/raster/banded_walk.h"
#include "display/raster/draw_batch.h"
#include "display/raster/fixed_point.h"
#include "display/raster/polygon_clip.h"
#include "display/raster/span_constants.h"
#include "display/raster/texture_plane.h"

namespace orv {

namespace {

// No pixel centre of the target can lie inside.
bool OffTarget(const Bounds& b, const Canvas& target) {
    // The right and bottom edges are exclusive, so a maximum of 0 misses pixel 0. At width 640 the
    // last centre is 639 * 256 = 163584, and a box starting beyond it covers no column.
    return b.maxX <= 0 || b.maxY <= 0 || b.minX > (target.Width() - 1) * kSubPixel ||
           b.minY > (target.Height() - 1) * kSubPixel;
}

bool Finite(const TLVertex& v) { return std::isfinite(v.sx) && std::isfinite(v.sy); }
bool Direct(const TLVertex& v) { return std::fabs(v.sx) <= kDirectRange && std::fabs(v.sy) <= kDirectRange; }

}  // namespace

Rasterizer::Rasterizer(Canvas& target, DrawBatch& batch) : m_target(target), m_batch(batch) {
    Choose(m_blend, nullptr, BestRasterPath());
}

void Rasterizer::Choose(const BlendRule& blend, const Canvas* texture, RasterPath path) {
    m_blend = blend;
    m_texture = texture;
    // The target's width is read here, so a span is picked for the width at this moment.
    m_span = ChooseSpan(path, blend, texture != nullptr, m_target.Width());
}

void Rasterizer::DrawStrip(const TLVertex* vertices, int count) const {
    // False means that nothing was drawn, so the triangles can still follow one by one.
    if (count == 4 && DrawQuad(vertices)) return;
    for (int i = 0; i + 2 < count; ++i) {
        // Odd triangles wind the other way. Swapping their last two vertices restores the order
        // and keeps vertex i first, whose colour shades the triangle.
        if (i % 2 == 0)
            Draw(vertices[i], vertices[i + 1], vertices[i + 2]);
        else
            Draw(vertices[i], vertices[i + 2], vertices[i + 1]);
    }
}

bool Rasterizer::Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, SpanConstants& k,
                         const TLVertex* fourth) const {
    const BlendFactors f = m_blend.FactorsFor(v0.color >> 24);
    k.source = WeighSource(v0.color, f.source);
    k.fd = f.destination;
    k.rowWidth = m_target.Width();
    if (!m_texture) {
        k.texels = nullptr;
        return true;
    }
    return SetTexturePlane(v0, v1, v2, *m_texture, m_target, k, fourth);
}

void Rasterizer::Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const {
    if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return;
    // Snapping holds only within the direct range, so farther vertices are clipped before they are
    // snapped.
    if (!Direct(v0) || !Direct(v1) || !Direct(v2)) {
        SpanConstants k;
        // Taken from the whole triangle, so every piece of the clipped fan shares one colour and
        // texture plane.
        Prepare(v0, v1, v2, k);
        DrawClipped(v0, v1, v2, k);
        return;
    }
    const FixedPoint p[3] = {Snap(v0.sx, v0.sy), Snap(v1.sx, v1.sy), Snap(v2.sx, v2.sy)};
    // Tested after snapping, so a triangle that collapses to zero area goes too.
    if (Cross(p[0], p[1], p[2]) <= 0) return;  // counter-clockwise: culled
    if (OffTarget(BoundsOf(p, 3), m_target)) return;
    SpanConstants k;
    Prepare(v0, v1, v2, k);
    Walk(p, 3, k);
}

bool Rasterizer::DrawQuad(const TLVertex* v) const {
    // One colour for both triangles (each is shaded with its first vertex).
    if (v[0].color != v[1].color) return false;
    for (int i = 0; i < 4; ++i)
        if (!Finite(v[i]) || !Direct(v[i])) return false;
    // The polygon 0, 1, 3, 2: every turn clockwise means both triangles are
    // drawn and together make a convex quad.
    const FixedPoint p[4] = {Snap(v[0].sx, v[0].sy), Snap(v[1].sx, v[1].sy), Snap(v[3].sx, v[3].sy),
                             Snap(v[2].sx, v[2].sy)};
    for (int i = 0; i < 4; ++i)
        if (Cross(p[i], p[(i + 1) % 4], p[(i + 2) % 4]) <= 0) return false;
    // True although nothing is drawn: the quad is dealt with, and its triangles need no try.
    if (OffTarget(BoundsOf(p, 4), m_target)) return true;
    // And one texture plane: the fourth vertex lies on the first triangle's.
    SpanConstants k;
    if (!Prepare(v[0], v[1], v[2], k, &v[3])) return false;
    Walk(p, 4, k);
    return true;
}

void Rasterizer::Walk(const FixedPoint* p, int n, const SpanConstants& k) const {
    if (!m_batch.IsOpen()) {
        WalkInBands(m_span.walk, p, n, m_target, k);
        return;
    }
    // The batch copies the points and constants, which are locals of the caller.
    m_batch.Add(m_span.walk, p, n, k);
}

// A triangle reaching beyond the directly walked range: clipped to that range
// in double precision, then walked as a fan.
void Rasterizer::DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const SpanConstants& k) const {
    const double orientation =
        (double{v1.sx} - v0.sx) * (double{v2.sy} - v0.sy) - (double{v1.sy} - v0.sy) * (double{v2.sx} - v0.sx);
    if (!(orientation > 0)) return;
    PointD a[kMaxClipped + 1];
    const int n = ClipToDirectRange(v0, v1, v2, a);
    // Corners 0, i and i + 1 make n - 2 triangles, five for seven corners and none when clipping
    // leaves nothing.
    for (int i = 1; i + 1 < n; ++i) {
        const FixedPoint p[3] = {Snap(a[0].x, a[0].y), Snap(a[i].x, a[i].y), Snap(a[i + 1].x, a[i + 1].y)};
        if (Cross(p[0], p[1], p[2]) > 0) Walk(p, 3, k);
    }
}

}  // namespace orv
