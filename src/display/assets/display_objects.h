#pragma once

#include <cstdint>
#include <memory>

#include "display/api/device.h"
#include "display/api/direct_draw.h"
#include "display/api/surface.h"

namespace orv {

// The show window's display objects, made once when it loads and kept until
// the program ends.
struct DisplayObjects {
    std::unique_ptr<DirectDraw> DDraw;
    std::unique_ptr<Direct3D> D3D;
    std::unique_ptr<orv::Device> Device;
    std::unique_ptr<Surface> Primary;
    std::unique_ptr<Surface> BackSurface;
    std::unique_ptr<Surface> GlowTexture;     // 128 x 128
    std::unique_ptr<Surface> PictureTexture;  // 256 x 256
    SurfaceDesc SurfDesc;
    int16_t ScreenW = 0;
    int16_t ScreenH = 0;
};

// The primary surface at the display's size, then the back surface at the
// same size, with ScreenW and ScreenH, both skipping their dark tiles; the
// DirectDraw object must exist.
// The display's set-up makes them, and so does a show that follows a new
// display size.
void MakeScreenSurfaces(DisplayObjects& d);

// Makes the display objects, in this order: the DirectDraw object, the
// primary surface at the display's size, the back surface at the same size,
// the glow and picture textures, the title picture's copy and the device.
// picture1 is the hidden picture box's painted bitmap; the surfaces draw their
// text with text (none: they draw no text) and share large draws and copies
// among the threads of bands (none: the caller's thread draws alone). The
// pictures are the same either way.
void SetUpDisplay(DisplayObjects& d, DisplayModeSource& display, const Surface& picture1, TextRenderer* text = nullptr,
                  BandPool* bands = nullptr);

}  // namespace orv
