#include "show/compose.h"

#include "display/present/copy_and_fade.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "render/blend.h"
#include "render/box.h"
#include "show/caption.h"
#include "show/overlay_boxes.h"

namespace orv {

namespace {

void DrawOverlayBox(ShowState& show, const OverlayBox& b) {
    DRAW_BOX(*show.display.Device, show.QuadVertices, b.x1, b.y1, b.x2, b.y2, b.colour);
}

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

void CopyToScreenAndFade(ShowState& show) {
    DisplayObjects& d = show.display;
    FrameProfile* const profile = show.profile;
    if (profile) {
        profile->copiedTiles = TilesToCopy(*d.Primary, *d.BackSurface);
        profile->tiles = d.BackSurface->Tiles().Count();
    }
    // The frame's light sets the threads of its copy and fade and of the
    // next frame's drawing.
    if (BandPool* bands = d.Primary->Bands())
        bands->Use(ThreadsForWork(d.ScreenW, d.ScreenH, d.BackSurface->Tiles().LitCount(), bands->MaxThreads()));
    const int64_t start = profile ? ProfileNow() : 0;
    // Together where they can go together: the fade then reads what the copy
    // has just brought into the cache.
    CopyAndFadeParts parts;
    if (CopyAndFadeLitTiles(*d.Primary, *d.Device, show.FadeColor, parts, profile != nullptr)) {
        const int64_t done = profile ? ProfileNow() : 0;
        show.host.Present(*d.Primary);
        if (profile) {
            const double both = static_cast<double>(done - start);
            profile->copyNs += static_cast<int64_t>(both * parts.copyShare);
            profile->fadeNs += static_cast<int64_t>(both * (1 - parts.copyShare));
            profile->presentNs += ProfileNow() - done;
            profile->fadedTiles = parts.faded;
        }
        return;
    }
    // A busy surface refuses the copy; the screen then shows the previous
    // frame again, and the show goes on.
    d.Primary->BltFast(0, 0, *d.BackSurface, InRect(0, 0, d.ScreenW, d.ScreenH), DDBLTFAST_DONOTWAIT);
    const int64_t copied = profile ? ProfileNow() : 0;
    show.host.Present(*d.Primary);
    const int64_t presented = profile ? ProfileNow() : 0;
    // Only the tiles that hold light can change.
    const int faded = FadeLitTiles(*d.Device, show.FadeColor);
    if (profile) {
        profile->copyNs += copied - start;
        profile->presentNs += presented - copied;
        profile->fadeNs += ProfileNow() - presented;
        profile->fadedTiles = faded;
    }
}

void DrawLoadBar(ShowState& show) {
    const DisplayObjects& d = show.display;
    if (show.ShowOverlays && show.clock.ShowClock < kStatusUntil)
        DrawOverlayBox(show, LoadBar(show.clock.LoadRatio, d.ScreenW, d.ScreenH));
}

}  // namespace orv
