#include "show/camera.h"
#include "show/compose.h"
#include "show/draw_particles.h"
#include "show/launch.h"
#include "show/main_loop.h"
#include "simulation/update.h"

namespace orv {

namespace {

// One simulation step, and one more for every further 200 ms the previous
// frame took.
void RunSteps(ShowState& show) {
    for (;;) {
        LaunchCheck(show.launch, show.particles, show.random);
        UpdateParticles(show.particles, show.random, show.ShowTails, show.ShowBursts);
        if (show.clock.StepTime <= 200) break;
        show.clock.StepTime -= 200;
    }
}

// Nothing is simulated or drawn while the display's width differs from the one
// the show started with; only the width is compared.
void WaitForDisplayMode(ShowState& show) {
    DisplayObjects& d = show.display;
    d.DDraw->GetDisplayMode(d.SurfDesc);
    while (d.SurfDesc.width != d.ScreenW) {
        show.host.Sleep(1000);
        show.host.DispatchMessages();
        d.DDraw->GetDisplayMode(d.SurfDesc);
    }
}

}  // namespace

void RunFrame(ShowState& show) {
    FrameProfile* const profile = show.profile;
    if (profile) profile->Clear();
    int64_t at = profile ? ProfileNow() : 0;
    // Adds the time since the last lap to part; copy and present time themselves.
    const auto lap = [&](int64_t FrameProfile::*part) {
        if (!profile) return;
        const int64_t now = ProfileNow();
        if (part) profile->*part += now - at;
        at = now;
    };

    Host& host = show.host;
    StartFrameClock(show.clock, host.GetTickCount());
    AdvanceCamera(show.camera, show.random);
    RunSteps(show);
    WaitForDisplayMode(show);
    lap(&FrameProfile::simulationNs);

    Device& device = *show.display.Device;
    device.BeginScene();
    DrawParticles(show);
    DrawOverlays(show);
    lap(&FrameProfile::drawingNs);
    CopyToScreenAndFade(show);  // times its own parts
    lap(nullptr);
    UpdateFrameClock(show.clock, host.GetTickCount());
    DrawLoadBar(show);
    device.EndScene();
    lap(&FrameProfile::drawingNs);

    host.DispatchMessages();
    lap(&FrameProfile::presentNs);
    host.PaceFrame();
    host.DispatchMessages();
}

}  // namespace orv
