#pragma once

#include "display/api/surface.h"

namespace orv {

// The glow: the texture cleared to black, then 65 filled discs from black
// radius 64 to white radius 0 about (64, 64).
void BuildGlowTexture(Surface& glow);

// The title picture copy: the top-left 256 x 256 of the picture box's painted
// bitmap into the texture.
void CopyPictureTexture(Surface& texture, const Surface& picture1);

}  // namespace orv
