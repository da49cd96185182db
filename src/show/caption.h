#pragma once

#include "display/api/surface.h"

namespace orv {

// The one line of text the show draws: shown while the camera moves, in the
// font and colour start-up gives the back surface.
inline constexpr const char* kViewMotionText = "視点移動中";
inline const FontSpec kCaptionFont{"ＭＳ ゴシック", 9, true, 128};
inline constexpr uint32_t kCaptionColour = 0xC0C0FF;  // GDI: pale red

}  // namespace orv
