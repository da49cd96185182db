#include <exception>

#include "particles/update.h"
#include "show/camera.h"
#include "show/compose.h"
#include "show/cursor.h"
#include "show/draw_particles.h"
#include "show/launch.h"
#include "show/main_loop.h"

namespace orv {

namespace {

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
    const int64_t start = profile ? ProfileNow() : 0;
    show.FrameStartTick = show.host.GetTickCount();
    AdvanceCamera(show.camera, show.random);

    // One step, and one more for every further 200 ms the previous frame took.
    for (;;) {
        LaunchCheck(show.launch, show.particles, show.random);
        UpdateParticles(show.particles, show.random, show.ShowTails, show.ShowBursts);
        if (show.StepTime > 200) {
            show.StepTime -= 200;
            continue;
        }
        break;
    }

    WaitForDisplayMode(show);
    const int64_t simulated = profile ? ProfileNow() : 0;
    DrawParticles(show);
    if (profile) {
        profile->simulationNs = simulated - start;
        profile->drawingNs = ProfileNow() - simulated;
    }
    ComposeFrame(show);

    const int64_t dispatch = profile ? ProfileNow() : 0;
    show.host.DispatchMessages();
    if (profile) profile->presentNs += ProfileNow() - dispatch;
    show.host.Sleep(10);
    show.host.DispatchMessages();
}

void HandleShowFailure(ShowState& show) {
    show.host.HideWindow();
    Mouse_cu(show.host, -1);
    show.host.DispatchMessages();
    if (show.display.DDraw) show.display.DDraw->RestoreDisplayMode();
    show.host.EndProgram(1);
}

void Main(ShowState& show) {
    Mouse_cu(show.host, 0);
    show.host.SetWindowTopmost();
    try {
        StartUp(show);
        for (;;) RunFrame(show);
    } catch (const std::exception&) {
        // Leaving the catch clears the pending error before the handler's own dispatch.
    }
    HandleShowFailure(show);
}

}  // namespace orv
