#include "show/follow_display.h"

#include "show/main_loop.h"

namespace orv {

void FollowDisplaySize(ShowState& show) {
    DisplayObjects& d = show.display;
    // The new back surface starts black: nothing of the last frame to fade.
    show.fadeDue = false;
    // The device draws into the back surface, so it goes first.
    d.Device.reset();
    d.BackSurface.reset();
    d.Primary.reset();

    MakeScreenSurfaces(d);
    d.BackSurface->BltColorFill(InRect(0, 0, d.ScreenW, d.ScreenH), 0);
    d.Device = d.D3D->CreateDevice("IID_IDirect3DHALDevice", *d.BackSurface);

    PrepareBackSurfaceText(*d.BackSurface);
}

}  // namespace orv
