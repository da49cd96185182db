#include "display/rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/band_pool.h"
#include "display/polygon_walk.h"
#include "display/span_avx2.h"
#include "display/span_reference.h"
#include "display/span_sse2.h"

namespace orv {

namespace {

template <class Span>
void Walk(const FixedPoint* v, int n, Surface& target, const SpanConstants& k, int64_t rowFrom, int64_t rowTo) {
    WalkConvex<Span>(v, n, target, k, rowFrom, rowTo);
}

// A polygon is drawn in bands on all drawing threads when it covers at least
// this many pixels (judged by half its clipped bounding box): below that,
// waking the threads costs more than it gains. A band has at least
// kMinBandRows rows, and there are a few bands per thread, so a thread that
// finishes early takes another.
constexpr int64_t kMinBandedPixels = 48 * 1024;
constexpr int64_t kMinBandRows = 8;
constexpr int kBandsPerThread = 4;

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Nearest, ties to even (the default rounding mode), for |v| < 2^63.
int64_t RoundToInt(double v) { return _mm_cvtsd_si64(_mm_set_sd(v)); }
// Largest whole number not above v, for |v| < 2^63.
int64_t FloorToInt(double v) {
    const int64_t i = _mm_cvttsd_si64(_mm_set_sd(v));
    return static_cast<double>(i) > v ? i - 1 : i;
}

uint32_t Factor(int blend, uint32_t alpha) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_SRCALPHA:
            return alpha;
        case D3DBLEND_INVSRCALPHA:
            return 255 - alpha;
        default:
            return 255;  // D3DBLEND_ONE
    }
}

// Stage 0 alpha. No texture has an alpha channel, and an empty stage reads as
// opaque white, so a texture argument is always 255; the second argument is
// the diffuse alpha.
uint32_t SourceAlpha(int op, int arg1, uint32_t diffuseAlpha) {
    const uint32_t first = arg1 == D3DTA_TEXTURE ? 255 : diffuseAlpha;
    switch (op) {
        case D3DTOP_SELECTARG1:
            return first;
        case D3DTOP_MODULATE:
            return first * diffuseAlpha / 255;
        default:
            return diffuseAlpha;  // D3DTOP_SELECTARG2, and a disabled stage passes the diffuse on
    }
}

// How far, in texels, a quad's fourth vertex may lie off the plane of its
// first triangle for the quad to be drawn as one polygon.
constexpr double kPlaneSlack = 1.0 / 1024;

// Beyond this many texels a coordinate has no fraction left to address by.
constexpr double kTexelLimit = 0x1p40;

// A texel position and a per-pixel step as 16.16 fixed point, modulo 2^32:
// whole turns of 2^16 texels drop out, which every texture size divides.
uint32_t FixedPosition(double t) {
    return std::fabs(t) < kTexelLimit ? static_cast<uint32_t>(FloorToInt(t * 65536.0)) : 0;
}
uint32_t FixedStep(double g) { return std::fabs(g) < kTexelLimit ? static_cast<uint32_t>(RoundToInt(g * 65536.0)) : 0; }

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

FixedPoint Snap(double x, double y) { return {RoundToInt(x * kSubPixel), RoundToInt(y * kSubPixel)}; }

// The sub-pixel box around a polygon's vertices.
struct Bounds {
    int64_t minX, maxX, minY, maxY;
};

Bounds BoundsOf(const FixedPoint* p, int n) {
    Bounds b{p[0].x, p[0].x, p[0].y, p[0].y};
    for (int i = 1; i < n; ++i) {
        b.minX = std::min(b.minX, p[i].x);
        b.maxX = std::max(b.maxX, p[i].x);
        b.minY = std::min(b.minY, p[i].y);
        b.maxY = std::max(b.maxY, p[i].y);
    }
    return b;
}

// No pixel centre of the surface can lie inside.
bool OffSurface(const Bounds& b, const Surface& target) {
    return b.maxX <= 0 || b.maxY <= 0 || b.minX > (target.Width() - 1) * kSubPixel ||
           b.minY > (target.Height() - 1) * kSubPixel;
}

bool Finite(const TLVertex& v) { return std::isfinite(v.sx) && std::isfinite(v.sy); }
bool Direct(const TLVertex& v) { return std::fabs(v.sx) <= kDirectRange && std::fabs(v.sy) <= kDirectRange; }

}  // namespace

Rasterizer::Rasterizer(Surface& target, const RenderState& state, const Surface* texture, RasterPath path)
    : m_target(target),
      m_texture(texture),
      m_bands(target.Bands()),
      m_srcBlend(state.srcBlend),
      m_destBlend(state.destBlend),
      m_alphaBlend(state.alphaBlend),
      m_alphaOp(state.alphaOp),
      m_alphaArg1(state.alphaArg1) {
    // With DESTBLEND = ONE the old pixel is kept whole, and the loop only adds.
    const bool add = state.alphaBlend && state.destBlend == D3DBLEND_ONE;
    const bool textured = texture != nullptr;
    // The wide groups need rows of at least eight pixels.
    const bool avx2 = path == RasterPath::Fast && HasAvx2() && target.Width() >= 8;
    if (path == RasterPath::Reference)
        m_walk = textured ? &Walk<ReferenceTexturedSpan> : &Walk<ReferenceFlatSpan>;
    else if (avx2 && textured)
        m_walk = add ? &Walk<Avx2TexturedSpan<true>> : &Walk<Avx2TexturedSpan<false>>;
    else if (avx2)
        m_walk = add ? &Walk<Avx2FlatSpan<true>> : &Walk<Avx2FlatSpan<false>>;
    else if (textured)
        m_walk = add ? &Walk<FastTexturedSpan<true>> : &Walk<FastTexturedSpan<false>>;
    else
        m_walk = add ? &Walk<FastFlatSpan<true>> : &Walk<FastFlatSpan<false>>;
}

bool Rasterizer::Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, SpanConstants& k,
                         const TLVertex* fourth) const {
    const uint32_t alpha = SourceAlpha(m_alphaOp, m_alphaArg1, v0.color >> 24);
    k.source = WeighSource(v0.color, m_alphaBlend ? Factor(m_srcBlend, alpha) : 255);
    k.fd = m_alphaBlend ? Factor(m_destBlend, alpha) : 0;
    k.rowWidth = m_target.Width();
    if (!m_texture) {
        k.texels = nullptr;
        return true;
    }

    // Affine texture coordinates over the whole triangle (every vertex has the
    // same reciprocal w), held exactly at an origin pixel near the triangle.
    const Surface& tex = *m_texture;
    const double x0 = v0.sx, y0 = v0.sy;
    const double ax = v1.sx - x0, ay = v1.sy - y0, bx = v2.sx - x0, by = v2.sy - y0;
    const double inverseArea = 1.0 / (ax * by - bx * ay);
    const float minX = std::min({v0.sx, v1.sx, v2.sx}), minY = std::min({v0.sy, v1.sy, v2.sy});
    k.originX = static_cast<int>(std::clamp(minX, 0.0f, m_target.Width() - 1.0f));
    k.originY = static_cast<int>(std::clamp(minY, 0.0f, m_target.Height() - 1.0f));
    const double ox = k.originX - x0, oy = k.originY - y0;
    bool onPlane = true;
    const auto plane = [&](double q0, double q1, double q2, double size, uint32_t& at, uint32_t& ddx, uint32_t& ddy) {
        const double gx = ((q1 - q0) * by - (q2 - q0) * ay) * inverseArea * size;
        const double gy = ((q2 - q0) * ax - (q1 - q0) * bx) * inverseArea * size;
        at = FixedPosition(q0 * size + gx * ox + gy * oy);
        ddx = FixedStep(gx);
        ddy = FixedStep(gy);
        return fourth ? gx * (fourth->sx - x0) + gy * (fourth->sy - y0) + q0 * size : 0.0;
    };
    const double u3 = plane(v0.tu, v1.tu, v2.tu, tex.Width(), k.tx0, k.txdx, k.txdy);
    const double v3 = plane(v0.tv, v1.tv, v2.tv, tex.Height(), k.ty0, k.tydx, k.tydy);
    if (fourth)
        onPlane = std::fabs(u3 - fourth->tu * tex.Width()) <= kPlaneSlack &&
                  std::fabs(v3 - fourth->tv * tex.Height()) <= kPlaneSlack;
    k.texels = tex.Pixels();
    k.texShift = static_cast<uint32_t>(std::countr_zero(static_cast<unsigned>(tex.Width())));
    k.maskX = static_cast<uint32_t>(tex.Width() - 1);
    k.maskY = static_cast<uint32_t>(tex.Height() - 1);
    return onPlane;
}

void Rasterizer::Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const {
    if (!Finite(v0) || !Finite(v1) || !Finite(v2)) return;
    if (!Direct(v0) || !Direct(v1) || !Direct(v2)) {
        SpanConstants k;
        Prepare(v0, v1, v2, k);
        DrawClipped(v0, v1, v2, k);
        return;
    }
    const FixedPoint p[3] = {Snap(v0.sx, v0.sy), Snap(v1.sx, v1.sy), Snap(v2.sx, v2.sy)};
    if (Cross(p[0], p[1], p[2]) <= 0) return;  // counter-clockwise: culled
    if (OffSurface(BoundsOf(p, 3), m_target)) return;
    SpanConstants k;
    Prepare(v0, v1, v2, k);
    WalkPolygon(p, 3, k);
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
    if (OffSurface(BoundsOf(p, 4), m_target)) return true;
    // And one texture plane: the fourth vertex lies on the first triangle's.
    SpanConstants k;
    if (!Prepare(v[0], v[1], v[2], k, &v[3])) return false;
    WalkPolygon(p, 4, k);
    return true;
}

void Rasterizer::WalkPolygon(const FixedPoint* p, int n, const SpanConstants& k) const {
    const int64_t height = m_target.Height();
    const Bounds b = BoundsOf(p, n);
    m_target.NoteWritten(RowAt(b.minX), RowAt(b.minY), RowAt(b.maxX), RowAt(b.maxY));
    if (!m_bands || m_bands->Threads() == 1) {
        m_walk(p, n, m_target, k, 0, height);
        return;
    }
    const int64_t top = std::max<int64_t>(RowAt(b.minY), 0), end = std::min(RowAt(b.maxY), height);
    const int64_t left = std::max<int64_t>(RowAt(b.minX), 0);
    const int64_t right = std::min<int64_t>(RowAt(b.maxX), m_target.Width());
    const int64_t rows = end - top;
    if (rows < 2 * kMinBandRows || right <= left || rows * (right - left) / 2 < kMinBandedPixels) {
        m_walk(p, n, m_target, k, 0, height);
        return;
    }
    const int64_t bands = std::min<int64_t>(m_bands->Threads() * kBandsPerThread, rows / kMinBandRows);
    m_bands->Run(static_cast<int>(bands), [&](int band) {
        m_walk(p, n, m_target, k, top + rows * band / bands, top + rows * (band + 1) / bands);
    });
}

void Rasterizer::Prefetch(const TLVertex* v, int count) const {
    float minX = v[0].sx, maxX = v[0].sx, minY = v[0].sy, maxY = v[0].sy;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].sx);
        maxX = std::max(maxX, v[i].sx);
        minY = std::min(minY, v[i].sy);
        maxY = std::max(maxY, v[i].sy);
    }
    // Large strips stream row after row, which the hardware foresees itself.
    if (!(maxX - minX <= 32 && maxY - minY <= 64)) return;
    const int x0 = static_cast<int>(std::clamp(minX, 0.0f, m_target.Width() - 1.0f));
    const int x1 = static_cast<int>(std::clamp(maxX, 0.0f, m_target.Width() - 1.0f));
    const int y0 = static_cast<int>(std::clamp(minY, 0.0f, m_target.Height() - 1.0f));
    const int y1 = static_cast<int>(std::clamp(maxY, 0.0f, m_target.Height() - 1.0f));
    // Three points at most 16 pixels apart touch every cache line of a row.
    const int xm = (x0 + x1) / 2;
    for (int y = y0; y <= y1; ++y) {
        const uint32_t* row = m_target.Row(y);
        __builtin_prefetch(row + x0, 1);
        __builtin_prefetch(row + xm, 1);
        __builtin_prefetch(row + x1, 1);
    }
}

// A triangle reaching beyond the directly walked range: clipped to that range
// in double precision, then walked as a fan.
void Rasterizer::DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const SpanConstants& k) const {
    const double orientation =
        (double{v1.sx} - v0.sx) * (double{v2.sy} - v0.sy) - (double{v1.sy} - v0.sy) * (double{v2.sx} - v0.sx);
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
        if (Cross(p[0], p[1], p[2]) > 0) WalkPolygon(p, 3, k);
    }
}

}  // namespace orv
