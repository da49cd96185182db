#include "show/compose.h"

#include "render/blend.h"
#include "render/box.h"
#include "show/overlay_boxes.h"

namespace orv {

namespace {

void DrawOverlayBox(ShowState& show, const OverlayBox& b) {
    DRAW_BOX(*show.display.Device, show.QuadVertices, b.x1, b.y1, b.x2, b.y2, b.colour);
}

// Shown while the camera moves, in the font and colour start-up gave the back surface.
constexpr const char* kViewMotionText = "視点移動中";

}  // namespace

void DrawOverlays(ShowState& show) {
    DisplayObjects& d = show.display;
    Device& device = *d.Device;

    // The particles leave the glow bound and additive blending on.
    device.SetTexture(0, nullptr);
    MIX_DRAW_MODE(device);

    if (show.ShowOverlays && show.clock.ShowClock < kStatusUntil) {
        for (const OverlayBox& b : StatusBoxes(show.camera.ViewAngle, show.camera.ViewRadius, show.particles.LiveCount))
            DrawOverlayBox(show, b);
    }

    if (const auto picture = PictureBox(show.clock.ShowClock, d.ScreenW); picture && show.ShowOverlays) {
        device.SetTexture(0, d.PictureTexture.get());
        DrawOverlayBox(show, *picture);
        device.SetTexture(0, nullptr);
    }

    if (show.camera.ViewMotion != 0) d.BackSurface->DrawText(0, d.ScreenH - 20, kViewMotionText, false);
}

void CopyToScreen(ShowState& show) {
    DisplayObjects& d = show.display;
    // A busy surface refuses the copy; the screen then shows the previous
    // frame again, and the show goes on.
    d.Primary->BltFast(0, 0, *d.BackSurface, InRect(0, 0, d.ScreenW, d.ScreenH), DDBLTFAST_DONOTWAIT);
    show.host.Present(*d.Primary);
}

void DrawAfterimageFade(ShowState& show) {
    const DisplayObjects& d = show.display;
    DRAW_BOX(*d.Device, show.QuadVertices, 0, 0, d.ScreenW, d.ScreenH, show.FadeColor);
}

void DrawLoadBar(ShowState& show) {
    const DisplayObjects& d = show.display;
    if (show.ShowOverlays && show.clock.ShowClock < kStatusUntil)
        DrawOverlayBox(show, LoadBar(show.clock.LoadRatio, d.ScreenW, d.ScreenH));
}

}  // namespace orv
