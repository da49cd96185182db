#pragma once

#include <string>
#include <vector>

#include "display/api/text_renderer.h"
#include "runner/frame_outputs.h"
#include "runner/render_options.h"
#include "show/title_picture.h"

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
// outputs keep the frames before it. title and text are the title picture
// and the back surface's text drawing (none: no text) as the show window has
// them.
RenderResult RunRender(const RenderOptions& options, const std::vector<FrameOutput*>& outputs,
                       const TitlePicture& title = BlankTitlePicture(), TextRenderer* text = nullptr);

}  // namespace orv
