#include <functional>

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

// The frame clock's start tick, and a profile that counts this frame alone.
void StartFrame(ShowState& show) {
    if (show.profile) show.profile->Clear();
    StartFrameClock(show.clock, show.host.GetTickCount());
}

// The camera, the simulation steps and the wait for the display's width.
void Simulate(ShowState& show) {
    const ProfilePart timed(show.profile, &FrameProfile::simulationNs);
    AdvanceCamera(show.camera, show.random);
    RunSteps(show);
    WaitForDisplayMode(show);
}

// The end of the scene and the frame's two dispatch points, with the pause
// between them unless it has been taken already.
void CloseFrame(ShowState& show, bool pauseToCome) {
    show.display.Device->EndScene();

    show.host.DispatchMessages();
    if (pauseToCome) show.host.PaceFrame();
    show.host.DispatchMessages();
}

// The same after the load bar.
void EndFrame(ShowState& show, bool pauseToCome) {
    DrawLoadBar(show);
    CloseFrame(show, pauseToCome);
}

}  // namespace

void RunFrame(ShowState& show) {
    Host& host = show.host;
    Device& device = *show.display.Device;
    StartFrame(show);
    // The fade, where the sprites are held, goes first on their thread.
    std::function<void()> fadeFirst;
    if (show.fadeDue) {
        show.fadeDue = false;
        device.BeginScene();
        fadeFirst = FadeAfterPresent(show);
        DrawLoadBar(show);
        device.EndScene();
    }
    Simulate(show);

    device.BeginScene();
    const bool hold = HoldsDrawsForTheCopy(show);
    // Frames that hold their draws can fade the picture in the pause: from
    // then on it may go up from the back surface's own page.
    show.display.Primary->SetBackMayShow(hold);
    DrawParticles(show, hold, std::move(fadeFirst));
    DrawOverlays(show);
    if (ScreenShowsBack(show)) {
        // Nothing to copy. Held sprites are drawn through the pause. The
        // window system reads the picture inside the pause where the host
        // counts it from here, and the present returns once it has; the fade
        // and the load bar follow at the next frame's start.
        StartHeldDraws(show);
        UpdateFrameClock(show.clock, host.GetTickCount());
        host.BeginPause();
        FinishHeldDraws(show);
        PresentFrame(show);
        show.fadeDue = true;
        CloseFrame(show, true);
        return;
    }
    StartCopyToScreenAndFade(show);
    // On a screen large enough for several drawing threads the copy and the
    // fade run on the others through the pause: they are a third of the
    // frame's work there, and only the picture waits for them.
    const bool behind = show.screenCopy.Behind();
    if (!behind) {
        FinishCopyToScreenAndFade(show);
        PresentFrame(show);
    }
    UpdateFrameClock(show.clock, host.GetTickCount());
    // Where the host counts the pause from here, the picture goes up as soon
    // as the pass is done, and the window system reads it while the show
    // sleeps, not while it draws the next frame.
    const bool upInPause = behind && host.BeginPause();
    if (upInPause) {
        FinishCopyToScreenAndFade(show, false);
        PresentFrame(show);
    }
    if (!behind || upInPause) {
        EndFrame(show, true);
        return;
    }
    // Else it goes up after the pause, and the frame's two dispatch points
    // follow it, as nothing may touch the surfaces before.
    host.PaceFrame();
    FinishCopyToScreenAndFade(show);
    PresentFrame(show);
    EndFrame(show, false);
}

}  // namespace orv
