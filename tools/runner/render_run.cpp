/*
 * Runs the show for a fixed number of frames on a virtual host and reports how that went. The
 * options set up the host, settings and start data; the front door then starts once and is stepped
 * frame by frame, with the outputs called around each step. Exceptions leaving start-up or a frame
 * are turned into a status and one line of text.
 */
#include "runner/render_run.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "show/front_door.h"
#include "show/memory_settings.h"
#include "show/virtual_host.h"

namespace orv {

RenderResult RunRender(const RenderOptions& options, const std::vector<FrameOutput*>& outputs,
                       const TitlePicture& title, TextRenderer* text) {
    RenderResult result;
    VirtualHost host(options.width, options.height, options.frameMs);
    host.UsePages(options.pages);
    const MemorySettings settings(options.settings);
    FrontDoor door(host, settings);
    FrameProfile profile;
    std::optional<std::string> failure;
    // The callback stores the message in a local that outlives the try block, so the ProgramEnded
    // handler can still read it.
    ShowStart start{.title = title,
                    .text = text,
                    .seed = options.seed,
                    .drawThreads = options.threads,
                    .fitOverlays = options.hosted,
                    .skipDarkTiles = options.tiles,
                    .profile = options.timingFile.empty() ? nullptr : &profile,
                    .failed = [&](const char* what) { failure = what; }};
    // Declared outside the try so the handlers can tell where the run stopped; it stays 0 through
    // start-up.
    int frame = 0;
    const auto failedIn = [&] {
        return frame == 0 ? std::string("failure in start-up: ") : "failure in frame " + std::to_string(frame) + ": ";
    };
    try {
        door.Start(start);
        // The clock moves only in the pacing at the end of a frame; move it
        // once here so the first frame, too, lasts frameMs end to end.
        host.Advance(static_cast<uint32_t>(options.frameMs));
        for (frame = 1; frame <= options.frames; ++frame) {
            for (FrameOutput* out : outputs) out->BeforeFrame(door.State(), frame);
            door.Frame();
            for (FrameOutput* out : outputs) out->AfterFrame(door.State(), frame);
            // Counted only after every output has run: a throw from AfterFrame in frame 5 leaves
            // frames at 4, while the error names frame 5.
            result.frames = frame;
        }
    } catch (const std::exception& e) {
        // Making the display objects, before the show's handler is armed.
        result.status = 3;
        result.error = failedIn() + e.what();
    } catch (const ProgramEnded& ended) {
        result.status = 3;
        result.error = failure ? failedIn() + *failure
                               : "the show ended itself in frame " + std::to_string(frame) + " with status " +
                                     std::to_string(ended.status);
    }
    return result;
}

}  // namespace orv
