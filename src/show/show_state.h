#pragma once

#include <array>
#include <cstdint>

#include "base/random.h"
#include "display/assets/display_objects.h"
#include "display/present/copy_and_fade.h"
#include "display/present/held_draws_run.h"
#include "display/present/tile_fade.h"
#include "display/raster/tl_vertex.h"
#include "particles/table.h"
#include "show/camera_state.h"
#include "show/frame_clock.h"
#include "show/frame_profile.h"
#include "show/host.h"
#include "show/launch_state.h"
#include "show/settings_source.h"

namespace orv {

// Everything the show holds from its load to the end of the program.
// One object per show, handed to every routine, so two shows can run side by side.
struct ShowState {
    ShowState(Host& h, const SettingsSource& s) : host(h), settings(s) {}

    Host& host;
    const SettingsSource& settings;

    DisplayObjects display;
    Random random;
    ParticleTable particles;
    Camera camera;
    LaunchSchedule launch;
    FrameClock clock;

    // Settings as the show uses them, set once by start-up.
    uint32_t FadeColor = 0;
    int16_t UseTexture = 1;
    int16_t ShowTails = 1;
    int16_t ShowBursts = 1;
    // The status display, load bar and title picture; the hosted saver leaves
    // them out of windows too small for them (OverlaysFit).
    bool ShowOverlays = true;

    // The one vertex buffer every sprite and box is drawn from.
    std::array<TLVertex, 4> QuadVertices{};

    // Filled in for every frame while attached; none: nothing is measured.
    FrameProfile* profile = nullptr;

    // The frame's copy to the screen and fade while they run on behind it.
    CopyAndFadeRun screenCopy;
    // Where the screen shows the back surface: the frame's held draws, after
    // the last picture's fade, while they run on behind it, and the fade's
    // room.
    HeldDrawsRun heldDraws;
    FadeScratch heldFade{RasterPath::Reference};
    // The last frame's picture went up from the back surface itself: its
    // afterimage fade and load bar wait for the next frame, so that an expose
    // until then finds the picture whole.
    bool fadeDue = false;
};

}  // namespace orv
