#include "render/projection.h"

#include "base/failure.h"
#include "display/api/colour.h"

namespace orv {

namespace {

// The row turned into the view: x across the screen and the depth.
struct ViewPoint {
    double xr, depth;
};

ViewPoint TurnIntoView(const Particle& p, const ViewTerms& v) {
    const double px = p.X + v.ViewShiftX;
    const double pz = p.Z + v.ViewShiftZ;
    return {v.ViewCos * px - v.ViewSin * pz, v.ViewSin * px + v.ViewCos * pz + 50};
}

}  // namespace

double ViewDepth(const Particle& p, const ViewTerms& view) { return TurnIntoView(p, view).depth; }

std::optional<SpriteProjection> ProjectRow(const Particle& p, int16_t size, const ViewTerms& view, int16_t ScreenW) {
    const ViewPoint v = TurnIntoView(p, view);
    if (v.depth < kNearLimit) return std::nullopt;
    const double w = ScreenW;
    SpriteProjection s;
    s.sx = w * (v.xr / v.depth) + w / 2;
    s.sy = w * (p.Y / v.depth) + w / 2;
    // The screen size, at this depth, of a fifth of the kind's size.
    s.H = ((size / v.depth) * w) / 5;
    return s;
}

uint32_t SpriteColour(const Particle& p) {
    return CreateColorRGBA(static_cast<float>(p.R / 100.0), static_cast<float>(p.G / 100.0),
                           static_cast<float>(p.B / 100.0), static_cast<float>(p.Alpha / 100.0));
}

int16_t SpriteSize(const ParticleTable& t, const Particle& p) {
    if (p.Kind < 0 || p.Kind >= kKindCount) throw Failure("Kind outside KindSize");
    return t.KindSize[static_cast<size_t>(p.Kind)];
}

}  // namespace orv
