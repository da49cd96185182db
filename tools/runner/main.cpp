#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/assets/baked_text.h"
#include "runner/frame_outputs.h"
#include "runner/png_frames.h"
#include "runner/render_options.h"
#include "runner/render_run.h"
#include "show/title_picture.h"

namespace {

// Makes an output whose option was given and adds it to the run's outputs.
// False, with the reason on stderr, when it cannot be written: the run does
// not start then.
template <class Output, class... Args>
bool AddOutput(std::unique_ptr<Output>& output, const std::string& path, const char* cannot,
               std::vector<orv::FrameOutput*>& outputs, Args&&... args) {
    if (path.empty()) return true;
    output = std::make_unique<Output>(std::forward<Args>(args)...);
    if (!output->Ok()) {
        std::fprintf(stderr, "orvandel-render: %s %s\n", cannot, path.c_str());
        return false;
    }
    outputs.push_back(output.get());
    return true;
}

// A file that lost rows on the way to the disk is a failed run too.
void CheckWritten(bool written, const std::string& path, int& status) {
    if (written) return;
    std::fprintf(stderr, "orvandel-render: writing %s failed\n", path.c_str());
    if (status == 0) status = 2;
}

}  // namespace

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
    if (!AddOutput(timer, options.timingFile, "cannot write", outputs, options.timingFile) ||
        !AddOutput(table, options.tableFile, "cannot write", outputs, options.tableFile) ||
        !AddOutput(camera, options.cameraFile, "cannot write", outputs, options.cameraFile) ||
        !AddOutput(pictures, options.pngDir, "cannot make the directory", outputs, options.pngDir, options.every))
        return 2;

    // The title picture and the caption as the show window has them, from our
    // own GIF decoder and glyphs baked from the Linux show's fonts, so that
    // every platform draws the same pixels.
    orv::BakedTextRenderer text;

    const orv::RenderResult result = orv::RunRender(options, outputs, orv::EmbeddedTitlePicture(), &text);
    int status = result.status;
    if (status != 0) std::fprintf(stderr, "orvandel-render: %s\n", result.error.c_str());
    if (table) CheckWritten(table->Close(), options.tableFile, status);
    if (camera) CheckWritten(camera->Close(), options.cameraFile, status);
    if (timer) CheckWritten(timer->Close(), options.timingFile, status);
    if (pictures) CheckWritten(pictures->Failed().empty(), pictures->Failed(), status);
    return status;
}
