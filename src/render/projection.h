#pragma once

#include <cstdint>
#include <optional>

#include "particles/table.h"

namespace orv {

// The camera terms as the projection reads them: a pinhole turned about the
// vertical axis only, standing off the axis by the shift.
struct ViewTerms {
    double ViewCos = 1, ViewSin = 0, ViewShiftX = 0, ViewShiftZ = 0;
};

// Nothing nearer than this depth is drawn; exactly this depth is.
inline constexpr double kNearLimit = 100;

// Where one particle lands on the screen, and its sprite scale H in pixels.
struct SpriteProjection {
    double sx = 0, sy = 0;
    double H = 0;
};

// The view depth of a world position: the camera stands 50 units behind its
// shifted origin.
double ViewDepth(const Particle& p, const ViewTerms& view);

// Turns the row into the view and projects it with a focal length of ScreenW
// pixels on both axes. The centre of projection is (ScreenW / 2, ScreenW / 2):
// on a landscape screen that lies below the middle (row 960 of 1080 at
// 1920 x 1080), so the view looks up into the sky. Empty when
// the row is nearer than the near limit. size is the row's KindSize entry.
std::optional<SpriteProjection> ProjectRow(const Particle& p, int16_t size, const ViewTerms& view, int16_t ScreenW);

// The row's packed colour: R, G, B and Alpha are percentages; Alpha above 100
// saturates in the colour's alpha byte.
uint32_t SpriteColour(const Particle& p);

// The row's KindSize entry; a Kind outside the table raises Failure.
int16_t SpriteSize(const ParticleTable& t, const Particle& p);

}  // namespace orv
