#include "show/compose.h"

#include <algorithm>
#include <functional>
#include <optional>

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

bool StatusDue(const ShowState& show) { return show.ShowOverlays && show.clock.ShowClock < kStatusUntil; }

std::optional<OverlayBox> DuePicture(const ShowState& show) {
    if (!show.ShowOverlays) return std::nullopt;
    return PictureBox(show.clock.ShowClock, show.display.ScreenW);
}

bool MotionTextDue(const ShowState& show) { return show.camera.ViewMotion != 0; }

void DrawMotionText(const ShowState& show) {
    const DisplayObjects& d = show.display;
    d.BackSurface->DrawText(0, d.ScreenH - 20, kViewMotionText, false);
}

// What follows held sprites on their pass's thread: the camera-motion text,
// if due (the text renderers paint on memory of ours, and nothing else uses
// them until the pass is done).
std::function<void()> AfterHeldDraws(ShowState& show) {
    if (!MotionTextDue(show)) return {};
    return [&show] { DrawMotionText(show); };
}

// The two halves of the copy to the screen and the afterimage fade begun
// together, left to run on; false when they must go apart.
bool StartCopyAndFadeTogether(ShowState& show) {
    DisplayObjects& d = show.display;
    FrameProfile* const profile = show.profile;
    if (profile) {
        profile->copiedTiles = TilesToCopy(*d.Primary, *d.BackSurface);
        profile->tiles = d.BackSurface->Tiles().Count();
    }
    return show.screenCopy.Start(*d.Primary, *d.Device, show.FadeColor,
                                 d.Device->HoldsBatch() ? AfterHeldDraws(show) : nullptr);
}

void CopyToScreen(ShowState& show) {
    DisplayObjects& d = show.display;
    const ProfilePart timed(show.profile, &FrameProfile::copyNs);
    d.Primary->BltFast(0, 0, *d.BackSurface, InRect(0, 0, d.ScreenW, d.ScreenH), DDBLTFAST_DONOTWAIT);
}

void FadeAfterimage(ShowState& show) {
    const ProfilePart timed(show.profile, &FrameProfile::fadeNs);
    // Only the tiles that hold light can change.
    const int faded = FadeLitTiles(*show.display.Device, show.FadeColor);
    if (show.profile) show.profile->fadedTiles = faded;
}

}  // namespace

void DrawOverlays(ShowState& show) {
    const ProfilePart timed(show.profile, &FrameProfile::drawingNs);
    DisplayObjects& d = show.display;
    Device& device = *d.Device;

    // The particles leave the glow bound and additive blending on.
    device.SetTexture(0, nullptr);
    MIX_DRAW_MODE(device);

    if (StatusDue(show)) {
        for (const OverlayBox& b : StatusBoxes(show.camera.ViewAngle, show.camera.ViewRadius, show.particles.LiveCount))
            DrawOverlayBox(show, b);
    }

    if (const auto picture = DuePicture(show)) {
        device.SetTexture(0, d.PictureTexture.get());
        DrawOverlayBox(show, *picture);
        device.SetTexture(0, nullptr);
    }

    // Over held sprites the copy's pass draws it, after them.
    if (MotionTextDue(show) && !device.HoldsBatch()) DrawMotionText(show);
}

bool HoldsDrawsForTheCopy(const ShowState& show) {
    const DisplayObjects& d = show.display;
    // The screen's size, not the frame's threads: a busy frame's extra
    // threads were for the pace, which the pause now keeps.
    return d.BackSurface->Bands().Threads() > 1 && int64_t{d.ScreenW} * d.ScreenH <= kHeldDrawsMostPixels &&
           !StatusDue(show) && !DuePicture(show);
}

namespace {

// What the copy and the fade begin with: the frame's particles set the
// threads of its copy and fade and of the next frame's drawing, and the
// afterimage is an untextured box in the mixing mode, whatever the overlays
// before it left set.
void PrepareCopyAndFade(ShowState& show) {
    if (BandPool& bands = show.display.Primary->Bands(); bands.MaxThreads() > 1) {
        const DisplayObjects& d = show.display;
        bands.Use(ThreadsForWork(d.ScreenW, d.ScreenH, show.particles.LiveCount, bands.MaxThreads()));
    }
    Device& device = *show.display.Device;
    device.SetTexture(0, nullptr);
    MIX_DRAW_MODE(device);
}

}  // namespace

void StartCopyToScreenAndFade(ShowState& show) {
    PrepareCopyAndFade(show);
    // Together where they can go together: the fade then reads what the copy
    // has just brought into the cache.
    if (StartCopyAndFadeTogether(show)) return;
    // A busy surface refuses the copy; the screen then shows the previous
    // frame again, and the show goes on. (The refusal has drawn any held
    // sprites.)
    CopyToScreen(show);
    FadeAfterimage(show);
}

bool ScreenShowsBack(ShowState& show) {
    const DisplayObjects& d = show.display;
    if (!d.Primary->ShowsBack() || d.Primary->AttachedBack() != &d.Device->Target()) return false;
    if (show.profile) show.profile->tiles = d.BackSurface->Tiles().Count();
    return true;
}

namespace {

// The fade of the picture that went up, on the thread of the draws that
// follow it.
void FadeBeforeHeld(ShowState& show, uint32_t fd) {
    const ProfilePart timed(show.profile, &FrameProfile::fadeNs);
    show.heldFade.path = show.display.Device->SpanPath();
    const int faded = FadeLitTilesHere(*show.display.BackSurface, fd, show.heldFade);
    if (show.profile) show.profile->fadedTiles = faded;
}

}  // namespace

std::function<void()> FadeAfterPresent(ShowState& show) {
    PrepareCopyAndFade(show);
    // Where the sprites are to be held, the fade goes before them, through the
    // pause. (Such a frame draws no load bar, which would go between.)
    if (HoldsDrawsForTheCopy(show)) {
        if (const std::optional<uint32_t> fd = TileFadeFactor(*show.display.Device, show.FadeColor))
            return [&show, f = *fd] { FadeBeforeHeld(show, f); };
    }
    FadeAfterimage(show);
    return {};
}

void StartHeldDraws(ShowState& show) { show.heldDraws.Start(*show.display.Device, AfterHeldDraws(show)); }

void FinishHeldDraws(ShowState& show) {
    if (!show.heldDraws.Running()) return;
    const int64_t ns = show.heldDraws.Await();
    // Less the fade, which counts itself (a frame that holds its draws fades
    // nowhere else).
    if (show.profile) show.profile->drawingNs += std::max<int64_t>(ns - show.profile->fadeNs, 0);
}

void FinishCopyToScreenAndFade(ShowState& show, bool help) {
    if (!show.screenCopy.Running()) return;
    const CopyAndFadeRun::Result done = help ? show.screenCopy.Finish() : show.screenCopy.Await();
    // The pass's own length, not the caller's wait for it.
    if (show.profile) {
        show.profile->drawingNs += done.drawNs;
        show.profile->copyNs += done.ns;
        show.profile->fadedTiles = done.parts.faded;
    }
}

void CopyToScreenAndFade(ShowState& show) {
    StartCopyToScreenAndFade(show);
    FinishCopyToScreenAndFade(show);
}

void PresentFrame(ShowState& show) {
    const ProfilePart timed(show.profile, &FrameProfile::presentNs);
    show.host.Present(*show.display.Primary);
}

void DrawLoadBar(ShowState& show) {
    const ProfilePart timed(show.profile, &FrameProfile::drawingNs);
    const DisplayObjects& d = show.display;
    if (show.ShowOverlays && show.clock.ShowClock < kStatusUntil)
        DrawOverlayBox(show, LoadBar(show.clock.LoadRatio, d.ScreenW, d.ScreenH));
}

}  // namespace orv
