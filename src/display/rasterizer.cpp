#include "display/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/span_kernels.h"
#include "display/span_sse2.h"
#include "display/triangle_walk.h"

namespace orv {

namespace {

// How the blend factors combine, which decides the pixel loop.
enum class BlendForm {
    Add,      // fd = 255: old + floor(c * fs / 255), saturating
    Mix,      // fs + fd = 255 for every alpha: never saturates
    General,  // anything else: the reference loop
};

BlendForm FormOf(const RenderState& s) {
    if (!s.alphaBlend) return BlendForm::Mix;  // fs = 255, fd = 0
    if (s.destBlend == D3DBLEND_ONE) return BlendForm::Add;
    const auto is = [&](int src, int dest) { return s.srcBlend == src && s.destBlend == dest; };
    if (is(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA) || is(D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA) ||
        is(D3DBLEND_ONE, D3DBLEND_ZERO))
        return BlendForm::Mix;
    return BlendForm::General;
}

template <class Span>
void Walk(const FixedPoint (&v)[3], Surface& target, const SpanConstants& k) {
    WalkTriangle<Span>(v, target, k);
}

uint32_t Factor(int blend, uint32_t alpha) {
    switch (blend) {
        case D3DBLEND_ZERO: return 0;
        case D3DBLEND_SRCALPHA: return alpha;
        case D3DBLEND_INVSRCALPHA: return 255 - alpha;
        default: return 255;  // D3DBLEND_ONE
    }
}

// Stage 0 alpha. No texture has an alpha channel, and an empty stage reads as
// opaque white, so a texture argument is always 255; the second argument is
// the diffuse alpha.
uint32_t SourceAlpha(int op, int arg1, uint32_t diffuseAlpha) {
    const uint32_t first = arg1 == D3DTA_TEXTURE ? 255 : diffuseAlpha;
    switch (op) {
        case D3DTOP_SELECTARG1: return first;
        case D3DTOP_MODULATE: return first * diffuseAlpha / 255;
        default: return diffuseAlpha;  // D3DTOP_SELECTARG2, and a disabled stage passes the diffuse on
    }
}

// t modulo size as 16.16 fixed point.
uint32_t FixedWrapped(double t, double size) {
    if (!std::isfinite(t)) return 0;
    double r = t - size * std::floor(t / size);
    if (!(r >= 0 && r < size)) r = 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::floor(r * 65536.0)));
}

// A per-pixel step as 16.16 fixed point; whole turns of the texture drop out.
uint32_t FixedStep(double g, double size) {
    if (!std::isfinite(g)) return 0;
    g -= size * std::nearbyint(g / size);
    return static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(g * 65536.0)));
}

struct PointD {
    double x, y;
};

// Where segment p-q crosses the line x = bound (onX) or y = bound, with the
// same bits whichever end comes first, so neighbours clip a shared edge alike.
PointD Crossing(PointD p, PointD q, bool onX, double bound) {
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
    if (onX) return {bound, p.y + (bound - p.x) / (q.x - p.x) * (q.y - p.y)};
    return {p.x + (bound - p.y) / (q.y - p.y) * (q.x - p.x), bound};
}

// One Sutherland-Hodgman pass; returns the new vertex count.
int ClipAgainst(const PointD* in, int n, PointD* out, bool onX, double bound, bool keepBelow) {
    const auto inside = [&](const PointD& p) {
        const double c = onX ? p.x : p.y;
        return keepBelow ? c <= bound : c >= bound;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const PointD& prev = in[(i + n - 1) % n];
        const PointD& cur = in[i];
        if (inside(cur)) {
            if (!inside(prev)) out[m++] = Crossing(prev, cur, onX, bound);
            out[m++] = cur;
        } else if (inside(prev)) {
            out[m++] = Crossing(prev, cur, onX, bound);
        }
    }
    return m;
}

FixedPoint Snap(double x, double y) {
    return {static_cast<int64_t>(std::nearbyint(x * kSubPixel)), static_cast<int64_t>(std::nearbyint(y * kSubPixel))};
}

bool Finite(const TLVertex& v) { return std::isfinite(v.sx) && std::isfinite(v.sy); }
bool Direct(const TLVertex& v) { return std::fabs(v.sx) <= kDirectRange && std::fabs(v.sy) <= kDirectRange; }

}  // namespace

TriangleRasterizer::TriangleRasterizer(Surface& target, const RenderState& state, const Surface* texture,
                                       RasterPath path)
    : m_target(target),
      m_texture(texture),
      m_srcBlend(state.srcBlend),
      m_destBlend(state.destBlend),
      m_alphaBlend(state.alphaBlend),
      m_alphaOp(state.alphaOp),
      m_alphaArg1(state.alphaArg1) {
    const BlendForm form = FormOf(state);
    const bool textured = texture != nullptr;
    if (path == RasterPath::Reference || form == BlendForm::General)
        m_walk = textured ? &Walk<ReferenceTexturedSpan> : &Walk<ReferenceFlatSpan>;
    else if (textured)
        m_walk = form == BlendForm::Add ? &Walk<FastTexturedSpan<true>> : &Walk<FastTexturedSpan<false>>;
    else
        m_walk = form == BlendForm::Add ? &Walk<FastFlatAddSpan> : &Walk<FastFlatMixSpan>;
}

void TriangleRasterizer::Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2,
                                 SpanConstants& k) const {
    k.colour = v0.color & 0x00FFFFFFu;
    const uint32_t alpha = SourceAlpha(m_alphaOp, m_alphaArg1, v0.color >> 24);
    k.fs = m_alphaBlend ? Factor(m_srcBlend, alpha) : 255;
    k.fd = m_alphaBlend ? Factor(m_destBlend, alpha) : 0;
    if (!m_texture) return;

    // Affine texture coordinates over the whole triangle (every vertex has the
    // same reciprocal w), held exactly at an origin pixel near the triangle.
    const Surface& tex = *m_texture;
    const double w = tex.Width(), h = tex.Height();
    const double x0 = v0.sx, y0 = v0.sy;
    const double ax = v1.sx - x0, ay = v1.sy - y0, bx = v2.sx - x0, by = v2.sy - y0;
    const double area = ax * by - bx * ay;
    const double minX = std::min({v0.sx, v1.sx, v2.sx}), minY = std::min({v0.sy, v1.sy, v2.sy});
    k.originX = static_cast<int>(std::clamp(std::floor(minX), 0.0, m_target.Width() - 1.0));
    k.originY = static_cast<int>(std::clamp(std::floor(minY), 0.0, m_target.Height() - 1.0));
    const auto plane = [&](double q0, double q1, double q2, double size, uint32_t& at, uint32_t& ddx,
                           uint32_t& ddy) {
        const double gx = ((q1 - q0) * by - (q2 - q0) * ay) / area * size;
        const double gy = ((q2 - q0) * ax - (q1 - q0) * bx) / area * size;
        at = FixedWrapped(q0 * size + gx * (k.originX - x0) + gy * (k.originY - y0), size);
        ddx = FixedStep(gx, size);
        ddy = FixedStep(gy, size);
    };
    plane(v0.tu, v1.tu, v2.tu, w, k.tx0, k.txdx, k.txdy);
    plane(v0.tv, v1.tv, v2.tv, h, k.ty0, k.tydx, k.tydy);
    k.texels = tex.Pixels();
    k.texShift = static_cast<uint32_t>(std::countr_zero(static_cast<unsigned>(tex.Width())));
    k.maskX = static_cast<uint32_t>(tex.Width() - 1);
    k.maskY = static_cast<uint32_t>(tex.Height() - 1);
}

void TriangleRasterizer::Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const {
    if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return;
    if (!Direct(v0) || !Direct(v1) || !Direct(v2)) {
        SpanConstants k;
        Prepare(v0, v1, v2, k);
        DrawClipped(v0, v1, v2, k);
        return;
    }
    const FixedPoint p[3] = {Snap(v0.sx, v0.sy), Snap(v1.sx, v1.sy), Snap(v2.sx, v2.sy)};
    if (Cross(p[0], p[1], p[2]) <= 0) return;  // counter-clockwise: culled
    const int64_t maxX = std::max({p[0].x, p[1].x, p[2].x}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int64_t minX = std::min({p[0].x, p[1].x, p[2].x}), minY = std::min({p[0].y, p[1].y, p[2].y});
    if (maxX <= 0 || maxY <= 0 || minX > (m_target.Width() - 1) * kSubPixel ||
        minY > (m_target.Height() - 1) * kSubPixel)
        return;
    SpanConstants k;
    Prepare(v0, v1, v2, k);
    m_walk(p, m_target, k);
}

// A triangle reaching beyond the directly walked range: clipped to that range
// in double precision, then walked as a fan.
void TriangleRasterizer::DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2,
                                     const SpanConstants& k) const {
    const double orientation = (double{v1.sx} - v0.sx) * (double{v2.sy} - v0.sy) -
                               (double{v1.sy} - v0.sy) * (double{v2.sx} - v0.sx);
    if (!(orientation > 0)) return;
    PointD a[8] = {{v0.sx, v0.sy}, {v1.sx, v1.sy}, {v2.sx, v2.sy}};
    PointD b[8];
    int n = 3;
    n = ClipAgainst(a, n, b, true, -kDirectRange, false);
    n = ClipAgainst(b, n, a, true, kDirectRange, true);
    n = ClipAgainst(a, n, b, false, -kDirectRange, false);
    n = ClipAgainst(b, n, a, false, kDirectRange, true);
    for (int i = 1; i + 1 < n; ++i) {
        const FixedPoint p[3] = {Snap(a[0].x, a[0].y), Snap(a[i].x, a[i].y), Snap(a[i + 1].x, a[i + 1].y)};
        if (Cross(p[0], p[1], p[2]) > 0) m_walk(p, m_target, k);
    }
}

}  // namespace orv
