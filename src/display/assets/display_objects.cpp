#include "display/assets/display_objects.h"

#include "base/numeric.h"
#include "display/assets/textures.h"

namespace orv {

namespace {

void DescribeTexture(SurfaceDesc& desc, int size) {
    desc.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_TEXTURESTAGE;
    desc.caps = DDSCAPS_TEXTURE;
    desc.textureStage = 0;
    desc.width = size;
    desc.height = size;
}

}  // namespace

void MakeScreenSurfaces(DisplayObjects& d) {
    d.SurfDesc.flags = DDSD_CAPS;
    d.SurfDesc.caps = DDSCAPS_PRIMARYSURFACE;
    d.Primary = d.DDraw->CreateSurface(d.SurfDesc);

    d.DDraw->GetDisplayMode(d.SurfDesc);
    d.ScreenW = Check16(d.SurfDesc.width);
    d.ScreenH = Check16(d.SurfDesc.height);

    d.SurfDesc.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.SurfDesc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    d.SurfDesc.width = d.ScreenW;
    d.SurfDesc.height = d.ScreenH;
    d.BackSurface = d.DDraw->CreateSurface(d.SurfDesc);
    // The frame's full-screen passes leave the dark tiles of both alone.
    d.Primary->SetTileSkipping(true);
    d.BackSurface->SetTileSkipping(true);
    // Where the window system lends the back surface a page, it shows the
    // back's pictures from there, and the copy is left out.
    d.Primary->AttachBack(d.BackSurface.get());
}

void SetUpDisplay(DisplayObjects& d, DisplayModeSource& display, const Surface& picture1, TextRenderer* text,
                  BandPool* bands) {
    d.DDraw = std::make_unique<DirectDraw>(display);
    d.DDraw->SetTextRenderer(text);
    d.DDraw->SetBands(bands);
    d.DDraw->SetCooperativeLevel(DDSCL_NORMAL | DDSCL_MULTITHREADED);

    d.D3D = std::make_unique<Direct3D>();
    MakeScreenSurfaces(d);

    DescribeTexture(d.SurfDesc, 128);
    d.GlowTexture = d.DDraw->CreateSurface(d.SurfDesc);
    DescribeTexture(d.SurfDesc, 256);
    d.PictureTexture = d.DDraw->CreateSurface(d.SurfDesc);

    CopyPictureTexture(*d.PictureTexture, picture1);

    d.Device = d.D3D->CreateDevice("IID_IDirect3DHALDevice", *d.BackSurface);
}

}  // namespace orv
