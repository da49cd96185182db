#include "display/assets/textures.h"

#include "display/api/colour.h"

namespace orv {

void BuildGlowTexture(Surface& glow) {
    glow.BltColorFill(InRect(0, 0, 128, 128), 0);
    glow.SetFillStyle(0);
    // Ever smaller and lighter discs, each over the one before: black radius 64
    // out to white radius 0 at the centre.
    for (int i = 0; i <= 64; ++i) {
        const float g = static_cast<float>(i) / 64.0f;
        // The packed colour goes in as a GDI colour; its grey reads the same
        // either way round and the alpha byte is not read.
        glow.SetFillColor(CreateColorRGB(g, g, g));
        glow.SetForeColor(CreateColorRGB(g, g, g));
        glow.DrawCircle(64, 64, 64 - i);
    }
}

void CopyPictureTexture(Surface& texture, const Surface& picture1) {
    DeviceContext& dc = texture.GetDC();
    // A failed copy goes unnoticed and leaves the texture as it was made.
    BitBlt(dc, 0, 0, 256, 256, DeviceContext::ForBitmap(picture1), 0, 0, SRCCOPY);
    texture.ReleaseDC(dc);
}

}  // namespace orv
