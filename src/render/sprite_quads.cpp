#include "render/sprite_quads.h"

#include <array>
#include <cmath>

#include "base/exact_math.h"
#include "base/failure.h"
#include "display/api/colour.h"
#include "render/get_angl.h"

namespace orv {

namespace {

// Every sprite vertex lies in the screen plane: z 0, reciprocal w 1, no specular.
void SetVertex(TLVertex& v, double x, double y, uint32_t colour, float u, float t) {
    CreateD3DTLVertex(ToSingle(x), ToSingle(y), 0, 1, colour, 0, u, t, v);
}

// The four corners of a turned diamond or kite: the corner behind the particle
// first, then its two sides, then the corner ahead. Vertices 0, 1, 2 run
// clockwise on the screen, so the device's culling keeps the quad.
void FillKite(Quad& quad, double x0, double y0, const SpriteProjection& p, double c, double s, uint32_t colour) {
    SetVertex(quad[0], x0, y0, colour, 0, 1);
    SetVertex(quad[1], p.sx + c, p.sy + s, colour, 0, 0);
    SetVertex(quad[2], p.sx - c, p.sy - s, colour, 1, 1);
    SetVertex(quad[3], p.sx - s, p.sy + c, colour, 1, 0);
}

// The turn of a tail, a whole number of degrees: its sine and cosine worked
// out once for every angle the tail can take (GetAngl's range less 90) and
// then looked up, the very values SinCos gives; most frames turn hundreds of
// tails.
constexpr int kTurnsFrom = -360, kTurnsTo = 360;

SinCosValue WorkedOutTurn(int degrees) { return SinCos(degrees * 3.14159 / 180); }

SinCosValue TurnOf(int degrees) {
    static const auto turns = [] {
        std::array<SinCosValue, kTurnsTo - kTurnsFrom + 1> table;
        for (int a = kTurnsFrom; a <= kTurnsTo; ++a) table[a - kTurnsFrom] = WorkedOutTurn(a);
        return table;
    }();
    if (degrees < kTurnsFrom || degrees > kTurnsTo) return WorkedOutTurn(degrees);
    return turns[degrees - kTurnsFrom];
}

}  // namespace

void FillEasyQuad(Quad& quad, const SpriteProjection& p, uint32_t colour) {
    const double D = 2 * p.H;
    SetVertex(quad[0], p.sx, p.sy - D, colour, 0, 1);
    SetVertex(quad[1], p.sx + D, p.sy, colour, 0, 0);
    SetVertex(quad[2], p.sx - D, p.sy, colour, 1, 1);
    SetVertex(quad[3], p.sx, p.sy + D, colour, 1, 0);
}

TailShape MakeTailShape(const Particle& p, const ViewTerms& view, double H) {
    const double vxr = view.ViewCos * p.VX - view.ViewSin * p.VZ;
    const double dv = view.ViewSin * p.VX + view.ViewCos * p.VZ + 2000;
    if (dv == 0) throw Failure("division by zero in the tail length");
    TailShape t;
    const double qx = vxr / dv;
    const double qy = p.VY / dv;
    t.L = 50 * std::sqrt(qx * qx + qy * qy);
    if (t.L < 1) t.L = 1;
    t.a = Sub16(GetAngl(vxr, p.VY), 90);
    const SinCosValue turn = TurnOf(t.a);
    t.c = H * turn.cos;
    t.s = H * turn.sin;
    return t;
}

void FillTailQuad(Quad& quad, const SpriteProjection& p, const TailShape& t, uint32_t colour) {
    FillKite(quad, p.sx + t.L * t.s, p.sy - t.L * t.c, p, t.c, t.s, colour);
}

void FillHeadQuad(Quad& quad, const SpriteProjection& p, const TailShape& t, uint32_t colour) {
    const double c = 2 * t.c;
    const double s = 2 * t.s;
    FillKite(quad, p.sx + s, p.sy - c, p, c, s, colour);
}

}  // namespace orv
