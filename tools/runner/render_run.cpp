#include "runner/render_run.h"

#include <exception>

#include "display/raster/band_pool.h"
#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/overlay_boxes.h"
#include "show/virtual_host.h"

namespace orv {

RenderResult RunRender(const RenderOptions& options, const std::vector<FrameOutput*>& outputs,
                       const TitlePicture& title, TextRenderer* text) {
    RenderResult result;
    BandPool bands(options.threads > 0 ? options.threads : DrawThreadsFor(options.width, options.height));
    VirtualHost host(options.width, options.height, options.frameMs);
    const MemorySettings settings(options.settings);
    ShowState show(host, settings);
    FrameProfile profile;
    if (!options.timingFile.empty()) show.profile = &profile;
    int frame = 0;
    try {
        LoadShow(show, options.seed, title, text, &bands);
        show.display.Primary->SetTileSkipping(options.tiles);
        show.display.BackSurface->SetTileSkipping(options.tiles);
        show.ShowOverlays = !options.hosted || OverlaysFit(options.width, options.height);
        BeginShow(show);
        // The clock moves only in the pacing at the end of a frame; move it
        // once here so the first frame, too, lasts frameMs end to end.
        host.Advance(static_cast<uint32_t>(options.frameMs));
        for (frame = 1; frame <= options.frames; ++frame) {
            for (FrameOutput* out : outputs) out->BeforeFrame(show, frame);
            RunFrame(show);
            for (FrameOutput* out : outputs) out->AfterFrame(show, frame);
            result.frames = frame;
        }
    } catch (const std::exception& e) {
        result.status = 3;
        result.error =
            (frame == 0 ? std::string("failure in start-up: ") : "failure in frame " + std::to_string(frame) + ": ") +
            e.what();
    } catch (const ProgramEnded& ended) {
        result.status = 3;
        result.error =
            "the show ended itself in frame " + std::to_string(frame) + " with status " + std::to_string(ended.status);
    }
    return result;
}

}  // namespace orv
