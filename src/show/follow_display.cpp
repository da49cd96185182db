#include "show/follow_display.h"

#include "base/numeric.h"
#include "show/main_loop.h"

namespace orv {

void FollowDisplaySize(ShowState& show) {
    DisplayObjects& d = show.display;
    // The device draws into the back surface, so it goes first.
    d.Device.reset();
    d.BackSurface.reset();
    d.Primary.reset();

    // As the show window's load made them, in the same order.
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
    d.BackSurface->BltColorFill(InRect(0, 0, d.ScreenW, d.ScreenH), 0);
    d.Device = d.D3D->CreateDevice("IID_IDirect3DHALDevice", *d.BackSurface);

    PrepareBackSurfaceText(*d.BackSurface);
}

}  // namespace orv
