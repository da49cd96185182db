#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/baked_text.h"
#include "display/picture_box.h"
#include "runner/frame_outputs.h"
#include "runner/png_frames.h"
#include "runner/render_options.h"
#include "runner/render_run.h"

int main(int argc, char** argv) {
    const orv::ParsedOptions parsed = orv::ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel-render: %s\n%s", parsed.error.c_str(), orv::RenderUsage().c_str());
        return 2;
    }
    const orv::RenderOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(orv::RenderUsage().c_str(), stdout);
        return 0;
    }

    std::unique_ptr<orv::FrameTimer> timer;
    std::unique_ptr<orv::TableWriter> table;
    std::unique_ptr<orv::CameraWriter> camera;
    std::unique_ptr<orv::PngFrames> pictures;
    std::vector<orv::FrameOutput*> outputs;
    // The timer goes first, so that the other outputs' work is not counted.
    if (!options.timingFile.empty()) {
        timer = std::make_unique<orv::FrameTimer>(options.timingFile);
        if (!timer->Ok()) {
            std::fprintf(stderr, "orvandel-render: cannot write %s\n", options.timingFile.c_str());
            return 2;
        }
        outputs.push_back(timer.get());
    }
    if (!options.tableFile.empty()) {
        table = std::make_unique<orv::TableWriter>(options.tableFile);
        if (!table->Ok()) {
            std::fprintf(stderr, "orvandel-render: cannot write %s\n", options.tableFile.c_str());
            return 2;
        }
        outputs.push_back(table.get());
    }
    if (!options.cameraFile.empty()) {
        camera = std::make_unique<orv::CameraWriter>(options.cameraFile);
        if (!camera->Ok()) {
            std::fprintf(stderr, "orvandel-render: cannot write %s\n", options.cameraFile.c_str());
            return 2;
        }
        outputs.push_back(camera.get());
    }
    if (!options.pngDir.empty()) {
        pictures = std::make_unique<orv::PngFrames>(options.pngDir, options.every);
        if (!pictures->Ok()) {
            std::fprintf(stderr, "orvandel-render: cannot make the directory %s\n", options.pngDir.c_str());
            return 2;
        }
        outputs.push_back(pictures.get());
    }

    // The title picture and the caption as the show window has them, from our
    // own GIF decoder and glyphs baked from the Linux show's fonts, so that
    // every platform draws the same pixels.
    const orv::Surface picture1 = orv::MakeTitlePicture1();
    orv::BakedTextRenderer text;

    const orv::RenderResult result = orv::RunRender(options, outputs, &picture1, &text);
    int status = result.status;
    if (status != 0) std::fprintf(stderr, "orvandel-render: %s\n", result.error.c_str());
    // A file that lost rows on the way to the disk is a failed run too.
    if (table && !table->Close()) {
        std::fprintf(stderr, "orvandel-render: writing %s failed\n", options.tableFile.c_str());
        if (status == 0) status = 2;
    }
    if (camera && !camera->Close()) {
        std::fprintf(stderr, "orvandel-render: writing %s failed\n", options.cameraFile.c_str());
        if (status == 0) status = 2;
    }
    if (timer && !timer->Close()) {
        std::fprintf(stderr, "orvandel-render: writing %s failed\n", options.timingFile.c_str());
        if (status == 0) status = 2;
    }
    if (pictures && !pictures->Failed().empty()) {
        std::fprintf(stderr, "orvandel-render: writing %s failed\n", pictures->Failed().c_str());
        if (status == 0) status = 2;
    }
    return status;
}
