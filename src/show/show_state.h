#pragma once

#include <array>
#include <cstdint>

#include "base/random.h"
#include "display/device.h"
#include "display/display_objects.h"
#include "particles/table.h"
#include "show/camera_state.h"
#include "show/frame_profile.h"
#include "show/host.h"
#include "show/launch_state.h"
#include "show/settings_source.h"

namespace orv {

// Everything the show window holds from its load to the end of the program.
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

    // Settings as the show uses them, set once by start-up.
    uint32_t FadeColor = 0;
    int16_t UseTexture = 1;
    int16_t ShowTails = 1;
    int16_t ShowBursts = 1;

    // Frame clock.
    int32_t ShowClock = 0;       // ms since the show began
    int32_t FrameStartTick = 0;
    int32_t LastFrameTick = 0;
    int32_t StepTime = 0;        // duration of the previous frame, end to end
    double LoadRatio = 0;

    std::array<TLVertex, 4> QuadVertices{};

    // Filled in for every frame while attached; none: nothing is measured.
    FrameProfile* profile = nullptr;
};

}  // namespace orv
