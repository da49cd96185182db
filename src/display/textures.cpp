#include "display/textures.h"

namespace orv {

// FIXME: placeholders until the graphics layer draws discs and blits.
void BuildGlowTexture(Surface& glow) { glow.BltColorFill(InRect(0, 0, 128, 128), 0); }

void CopyPictureTexture(Surface& texture, const Surface& picture1) {
    texture.BltFast(0, 0, picture1, InRect(0, 0, 256, 256), 0);
}

}  // namespace orv
