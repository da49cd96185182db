#include "show/compose.h"

#include "show/frame_clock.h"

namespace orv {

// FIXME: overlays, fade and load bar come with the frame composition.
void ComposeFrame(ShowState& show) {
    DisplayObjects& d = show.display;
    const Rect rect = InRect(0, 0, d.ScreenW, d.ScreenH);
    d.Primary->BltFast(0, 0, *d.BackSurface, rect, DDBLTFAST_DONOTWAIT);
    UpdateFrameClock(show);
    d.Device->EndScene();
}

}  // namespace orv
