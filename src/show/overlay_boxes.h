#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace orv {

// One box of frame composition, in back-surface pixels, with its packed colour.
struct OverlayBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t colour = 0;
};

// The status display and load bar show while ShowClock is below this; the full
// title picture below kPictureShrinkFrom, and it shrinks away until kPictureUntil.
inline constexpr int32_t kStatusUntil = 35000;
inline constexpr int32_t kPictureShrinkFrom = 30000;
inline constexpr int32_t kPictureUntil = 32000;

inline constexpr uint32_t kPictureColour = 0x80FFFFFF;
inline constexpr uint32_t kLoadBarColour = 0x80F0C0C0;

// Left edge of the angle marker inside its gauge: a quarter pixel per degree,
// the same for an angle and that angle less 360.
double AngleMarkerOffset(int ViewAngle);

// The eight boxes of the status display, in drawing order: the two gauge
// frames and insides, the angle marker, the radius bar (0 to 100 pixels for
// 2000 to 6000), and the particle count bar with its background.
std::array<OverlayBox, 8> StatusBoxes(int ViewAngle, float ViewRadius, int LiveCount);

// The title picture in the top right corner, squeezed to 256 x 128; over its
// last two seconds its left edge slides to the screen's left edge while its
// height shrinks to nothing. Empty once the picture is gone.
std::optional<OverlayBox> PictureBox(int32_t ShowClock, int16_t ScreenW);

// The load bar along the bottom edge: LoadRatio of the screen's width.
OverlayBox LoadBar(double LoadRatio, int16_t ScreenW, int16_t ScreenH);

// Whether the status display (514 pixels wide), the load bar and the title
// picture (256 x 128) leave most of a picture of this size free: from
// 640 x 480 on. In a host's preview they would cover most of it.
constexpr bool OverlaysFit(int width, int height) { return width >= 640 && height >= 480; }

}  // namespace orv
