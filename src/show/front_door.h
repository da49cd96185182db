#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "display/api/text_renderer.h"
#include "display/raster/band_pool.h"
#include "show/frame_profile.h"
#include "show/host.h"
#include "show/settings_source.h"
#include "show/show_seed.h"
#include "show/show_state.h"
#include "show/title_picture.h"

namespace orv {

// What a shell hands the show when it starts it; the title picture is read
// once, the text drawing must outlive the show.
struct ShowStart {
    const TitlePicture& title;
    TextRenderer* text = nullptr;  // none: the show draws no text
    uint32_t seed = 0;             // a shell passes ShowSeed()
    int drawThreads = 0;           // 0: DrawThreadsFor the host's display size
    // The status display, load bar and title picture only where they fit
    // (OverlaysFit), as in a host's preview; otherwise always.
    bool fitOverlays = false;
    // false: the frame's full-screen passes work on every tile, dark or not
    // (the pictures are the same; for measuring).
    bool skipDarkTiles = true;
    FrameProfile* profile = nullptr;  // filled in for every frame when given
    // Told what failed just before the show's failure handler ends the show.
    std::function<void(const char* what)> failed = {};
};

// The show's one front door, in the shape of a screen-saver hack: start,
// one frame, resize, click or close, free. Every shell and the headless
// runner start and drive the show through it alone.
//
// A shell implements the Host (show/host.h) and makes the door with its
// window; once the window can be drawn on, it calls Start and then either
//  - calls Run(), which draws frames without end (the desktop shells, whose
//    show window's load handler never returns), or
//  - calls Frame() once per frame from its own event loop (a Wayland frame
//    callback, a browser's requestAnimationFrame): one frame per call, never
//    waiting beyond the host's PaceFrame, which such a host makes return at
//    once.
// Its event handlers call Resize() when its window, the display, changes
// size, and Click() or Unload() when the user clicks or the window is
// closed; they may run from the host's DispatchMessages inside a frame, whose
// dispatch points lie outside the scene. Expose handlers redraw Screen().
// A host whose window is the display reports the size the show's surfaces
// have until it calls Resize, so that a frame never waits for the display.
//
// Every way out ends through Host::EndProgram. A host that must not end its
// process (a web page, a test) throws ProgramEnded from DoEndProgram, catches
// it around its calls into the door and then drops the door. A failure once
// the show has begun runs the show's failure handler, which ends with status
// 1; a failure while the display objects are made is raised to the shell.
class FrontDoor {
public:
    // Nothing is made yet; both must outlive the door.
    FrontDoor(Host& host, const SettingsSource& settings);
    ~FrontDoor();
    FrontDoor(const FrontDoor&) = delete;
    FrontDoor& operator=(const FrontDoor&) = delete;

    // Once: seeds the random source, makes the drawing threads and the
    // display objects at the host's display size with the title picture and
    // the text, then begins the show: the cursor hidden, the window on top,
    // the settings read once.
    void Start(const ShowStart& start);
    // One frame: simulate, draw, put on the screen, pace.
    void Frame();
    // Frames without end; the show ends the program itself.
    [[noreturn]] void Run();
    // The screen surfaces at the host's display size, now; between frames or
    // from a dispatch point. The show goes on as it was.
    void Resize();
    // The show window's click, also before Start: the cursor shown again,
    // the program ended.
    [[noreturn]] void Click();
    // The show window closed, also before Start: the display objects released, the cursor
    // shown again, the program ended.
    [[noreturn]] void Unload();

    // The picture last put on the screen, for an expose; none before the
    // first frame's surfaces exist or after Unload.
    Surface* Screen() const { return m_show.display.Primary.get(); }
    // For watching the show from outside (the runner's files, a frame log);
    // never for changing it.
    const ShowState& State() const { return m_show; }

private:
    // Runs step under the show's one failure handler.
    void Guarded(void (*step)(ShowState&));
    void ApplyScreenOptions();

    std::function<void(const char*)> m_failed;
    bool m_fitOverlays = false;
    bool m_skipDarkTiles = true;
    bool m_chooseThreads = true;        // no thread count given: chosen again on a resize
    std::unique_ptr<BandPool> m_bands;  // outlives the display objects in m_show
    ShowState m_show;
};

}  // namespace orv
