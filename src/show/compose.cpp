#include "show/compose.h"

#include "render/blend.h"
#include "display/tile_fade.h"
#include "render/box.h"
#include "show/frame_clock.h"
#include "show/overlay_boxes.h"

namespace orv {

namespace {

void DrawOverlayBox(ShowState& show, const OverlayBox& b) {
    DRAW_BOX(*show.display.Device, show.QuadVertices, b.x1, b.y1, b.x2, b.y2, b.colour);
}

// Shown while the camera moves, in the font and colour start-up gave the back surface.
constexpr const char* kViewMotionText = "視点移動中";

}  // namespace

void ComposeFrame(ShowState& show) {
    DisplayObjects& d = show.display;
    Device& device = *d.Device;

    FrameProfile* const profile = show.profile;
    int64_t at = profile ? ProfileNow() : 0;
    // Adds the time since the last call to part, and starts the next part.
    const auto lap = [&](int64_t FrameProfile::*part) {
        if (!profile) return;
        const int64_t now = ProfileNow();
        profile->*part += now - at;
        at = now;
    };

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
    lap(&FrameProfile::drawingNs);
    if (profile) profile->copiedTiles = TilesToCopy(*d.Primary, *d.BackSurface);
    const int64_t presentBefore = profile ? profile->presentNs : 0;
    d.Primary->BltFast(0, 0, *d.BackSurface, rect, DDBLTFAST_DONOTWAIT);
    // A shell that presents inside the copy's notification adds that to present.
    if (profile) profile->copyNs -= profile->presentNs - presentBefore;
    lap(&FrameProfile::copyNs);
    UpdateFrameClock(show);

    // The afterimage: everything drawn so far, overlays included, fades by the
    // fade colour's alpha before the next frame draws over it. Only the tiles
    // that hold light can change.
    const int faded = FadeLitTiles(device, show.FadeColor);
    lap(&FrameProfile::fadeNs);
    if (profile) {
        profile->tiles = d.BackSurface->Tiles().Count();
        profile->fadedTiles = faded;
    }

    // The load bar reaches the screen only with the next frame's copy.
    if (show.ShowClock < kStatusUntil) DrawOverlayBox(show, LoadBar(show.LoadRatio, d.ScreenW, d.ScreenH));
    lap(&FrameProfile::drawingNs);

    device.EndScene();
}

}  // namespace orv
