#pragma once

#include <cstdint>
#include <functional>

#include "display/present/held_draws_run.h"
#include "show/show_state.h"

namespace orv {

// The frame's drawing after the particles, in the order RunFrame calls it,
// all inside the frame's scene.

// The status display (while ShowClock is below kStatusUntil), the title
// picture (while it lasts) and the camera-motion text, mixed over the
// particles with no texture but the picture's.
void DrawOverlays(ShowState& show);
// Whether the frame's sprites may wait for the copy to the screen to draw
// them, on one of the other drawing threads through the pause: where the
// screen has several and is no larger than kHeldDrawsMostPixels, and neither
// the status display nor the title picture is drawn over the sprites this
// frame (the camera-motion text then follows them on the pass's thread).
bool HoldsDrawsForTheCopy(const ShowState& show);
// The back surface onto the primary surface, and then the afterimage:
// everything drawn so far fades by the fade colour's alpha before the next
// frame draws over it, an untextured box in the mixing mode.
void CopyToScreenAndFade(ShowState& show);
// The same in two halves: Start leaves the copy and fade to the drawing
// threads other than the caller's where it can, and Finish returns once
// they are done, the caller's thread helping unless it only waits through
// the pause. In between nothing may touch either surface.
void StartCopyToScreenAndFade(ShowState& show);
void FinishCopyToScreenAndFade(ShowState& show, bool help = true);
// Where the window system shows the back surface's page itself (see
// Surface::ShowsBack), nothing is copied: true then, and the frame presents
// the back surface's picture as it stands; the present returns once the
// window system has read it, and FadeAfterPresent then fades it (in the
// next frame, before its drawing). Where that frame's sprites are to be held
// (HoldsDrawsForTheCopy), the fade is left to go first on their thread:
// FadeAfterPresent returns it, for DrawParticles. StartHeldDraws leaves the
// held draws (the fade first) and the camera-motion text over them to one of
// the other drawing threads, and FinishHeldDraws returns once they are done,
// the caller only waiting; without held draws, both do nothing.
bool ScreenShowsBack(ShowState& show);
std::function<void()> FadeAfterPresent(ShowState& show);
void StartHeldDraws(ShowState& show);
void FinishHeldDraws(ShowState& show);
// The primary surface onto the screen through the host.
void PresentFrame(ShowState& show);
// The load bar, on the back surface after the copy: it reaches the screen
// with the next frame's copy.
void DrawLoadBar(ShowState& show);

}  // namespace orv
