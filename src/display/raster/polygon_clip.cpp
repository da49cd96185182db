#include "display/raster/polygon_clip.h"

#include <utility>

#include "display/raster/fixed_point.h"

namespace orv {

namespace {

// Where segment p-q crosses the line x = bound (onX) or y = bound, with the
// same bits whichever end comes first, so neighbours clip a shared edge alike.
PointD Crossing(PointD p, PointD q, bool onX, double bound) {
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
    if (onX) return {bound, p.y + (bound - p.x) / (q.x - p.x) * (q.y - p.y)};
    return {p.x + (bound - p.y) / (q.y - p.y) * (q.x - p.x), bound};
}

bool Inside(const PointD& p, bool onX, double bound, bool keepBelow) {
    const double c = onX ? p.x : p.y;
    return keepBelow ? c <= bound : c >= bound;
}

// One Sutherland-Hodgman pass; returns the new vertex count.
int ClipAgainst(const PointD* in, int n, PointD* out, bool onX, double bound, bool keepBelow) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const PointD& prev = in[(i + n - 1) % n];
        const PointD& cur = in[i];
        if (Inside(cur, onX, bound, keepBelow)) {
            if (!Inside(prev, onX, bound, keepBelow)) out[m++] = Crossing(prev, cur, onX, bound);
            out[m++] = cur;
        } else if (Inside(prev, onX, bound, keepBelow)) {
            out[m++] = Crossing(prev, cur, onX, bound);
        }
    }
    return m;
}

}  // namespace

int ClipToDirectRange(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, PointD (&out)[kMaxClipped + 1]) {
    PointD other[kMaxClipped + 1];
    out[0] = {v0.sx, v0.sy};
    out[1] = {v1.sx, v1.sy};
    out[2] = {v2.sx, v2.sy};
    int n = 3;
    n = ClipAgainst(out, n, other, true, -kDirectRange, false);
    n = ClipAgainst(other, n, out, true, kDirectRange, true);
    n = ClipAgainst(out, n, other, false, -kDirectRange, false);
    return ClipAgainst(other, n, out, false, kDirectRange, true);
}

}  // namespace orv
