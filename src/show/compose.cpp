#include "show/compose.h"

#include "render/blend.h"
#include "render/box.h"
#include "show/caption.h"
#include "show/frame_clock.h"
#include "show/overlay_boxes.h"

namespace orv {

namespace {

void DrawOverlayBox(ShowState& show, const OverlayBox& b) {
    DRAW_BOX(*show.display.Device, show.QuadVertices, b.x1, b.y1, b.x2, b.y2, b.colour);
}

}  // namespace

void ComposeFrame(ShowState& show) {
    DisplayObjects& d = show.display;
    Device& device = *d.Device;

    device.SetTexture(0, nullptr);
    MIX_DRAW_MODE(device);

    if (show.ShowClock < kStatusUntil) {
        for (const OverlayBox& b : StatusBoxes(show.camera.ViewAngle, show.camera.ViewRadius, show.particles.LiveCount))
            DrawOverlayBox(show, b);
    }

    const Rect rect = InRect(0, 0, d.ScreenW, d.ScreenH);

    if (const auto picture = PictureBox(show.ShowClock, d.ScreenW)) {
        device.SetTexture(0, d.PictureTexture.get());
        DrawOverlayBox(show, *picture);
        device.SetTexture(0, nullptr);
    }

    if (show.camera.ViewMotion != 0) d.BackSurface->DrawText(0, d.ScreenH - 20, kViewMotionText, false);

    // A busy blitter refuses the copy and the screen keeps the previous frame;
    // the status is deliberately not examined.
    d.Primary->BltFast(0, 0, *d.BackSurface, rect, DDBLTFAST_DONOTWAIT);
    UpdateFrameClock(show);

    // The afterimage: everything drawn so far, overlays included, fades by the
    // fade colour's alpha before the next frame draws over it.
    DRAW_BOX(device, show.QuadVertices, 0, 0, d.ScreenW, d.ScreenH, show.FadeColor);

    // The load bar reaches the screen only with the next frame's copy.
    if (show.ShowClock < kStatusUntil) DrawOverlayBox(show, LoadBar(show.LoadRatio, d.ScreenW, d.ScreenH));

    device.EndScene();
}

}  // namespace orv
