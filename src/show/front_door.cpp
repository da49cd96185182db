/*
 * Drives one show from start to end for a shell. Start builds the display objects and keeps the
 * options that Resize needs again; Frame then advances the show by one picture per call. The
 * opening and the frames run through Guarded, which turns a std::exception into a report and an
 * end with status 1, while errors in loading or resizing reach the caller.
 */
#include "show/front_door.h"

#include <cassert>
#include <exception>

#include "show/cursor.h"
#include "show/follow_display.h"
#include "show/main_loop.h"
#include "show/overlay_boxes.h"

namespace orv {

namespace {

// The failure handler's steps, ending the program with status 1.
[[noreturn]] void HandleShowFailure(ShowState& show) {
    show.host.HideWindow();
    Mouse_cu(show.host, -1);
    // A dispatch that fails in turn (a connection already lost) must not
    // keep the handler from its end.
    try {
        // ProgramEnded is not a std::exception, so a window event handler that ends the program
        // here still gets out, with its own status.
        show.host.DispatchMessages();
    } catch (const std::exception&) {}
    if (show.display.DDraw) show.display.DDraw->RestoreDisplayMode();
    show.host.EndProgram(1);
}

}  // namespace

FrontDoor::FrontDoor(Host& host, const SettingsSource& settings) : m_show(host, settings) {}

FrontDoor::~FrontDoor() = default;

void FrontDoor::Start(const ShowStart& start) {
    assert(!m_bands && "a show starts once");
    m_failed = start.failed;
    m_fitOverlays = start.fitOverlays;
    m_skipDarkTiles = start.skipDarkTiles;
    m_show.profile = start.profile;
    Host& host = m_show.host;
    // A count of 0 or less leaves the choice to DrawThreadsFor.
    m_bands = std::make_unique<BandPool>(
        start.drawThreads > 0 ? start.drawThreads : DrawThreadsFor(host.DisplayWidth(), host.DisplayHeight()));
    LoadShow(m_show, start.seed, start.title, start.text, m_bands.get());
    // Must follow LoadShow, because it may dereference the surfaces made there.
    ApplyScreenOptions();
    Guarded(BeginShow);
}

void FrontDoor::Frame() {
    assert(m_bands && "Start comes first");
    Guarded(RunFrame);
}

void FrontDoor::Run() {
    for (;;) Frame();
}

void FrontDoor::Resize() {
    FollowDisplaySize(m_show);
    // The rebuilt surfaces have not been given the tile option, and the new size may change
    // whether the overlays fit: 800 x 600 shows them, 639 x 480 does not.
    ApplyScreenOptions();
}

void FrontDoor::Click() {
    DisplayObjects& d = m_show.display;
    if (d.DDraw) d.DDraw->RestoreDisplayMode();
    Mouse_cu(m_show.host, -1);
    m_show.host.EndProgram(0);
}

void FrontDoor::Unload() {
    DisplayObjects& d = m_show.display;
    d.Device.reset();
    d.D3D.reset();
    d.Primary.reset();
    d.DDraw.reset();
    Mouse_cu(m_show.host, -1);
    m_show.host.EndProgram(0);
}

void FrontDoor::Guarded(void (*step)(ShowState&)) {
    try {
        step(m_show);
        return;
    } catch (const std::exception& e) {
        if (m_failed) m_failed(e.what());
    }
    // Leaving the catch clears the pending error before the handler's own dispatch.
    HandleShowFailure(m_show);
}

void FrontDoor::ApplyScreenOptions() {
    DisplayObjects& d = m_show.display;
    if (m_fitOverlays) m_show.ShowOverlays = OverlaysFit(m_show.host.DisplayWidth(), m_show.host.DisplayHeight());
    if (!m_skipDarkTiles) {
        d.Primary->SetTileSkipping(false);
        d.BackSurface->SetTileSkipping(false);
    }
}

}  // namespace orv
