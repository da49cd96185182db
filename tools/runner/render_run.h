#pragma once

#include <string>
#include <vector>

#include "runner/frame_outputs.h"
#include "runner/render_options.h"

namespace orv {

// What the runner ended with.
struct RenderResult {
    int status = 0;     // 0 done, 3 the show failed
    int frames = 0;     // frames completed
    std::string error;  // the one line for stderr when it failed
};

// The show's own start-up and frames on a virtual clock on which every frame,
// the first included, lasts exactly frameMs end to end; each output runs after
// every completed frame. A failure ends the run at once: status 3, and the
// outputs keep the frames before it. picture1 is the hidden picture box's
// bitmap (blank when there is none) and text draws the back surface's text
// (none without it), as the show window gives them.
RenderResult RunRender(const RenderOptions& options, const std::vector<FrameOutput*>& outputs,
                       const Surface* picture1 = nullptr, TextRenderer* text = nullptr);

}  // namespace orv
