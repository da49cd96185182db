#pragma once

#include <cstdint>

#include "display/api/text_renderer.h"
#include "display/raster/band_pool.h"
#include "show/show_state.h"
#include "show/title_picture.h"

namespace orv {

// The show window's load before the show: seeds the random source and makes
// the display objects at the host's display size, with the title picture,
// the text drawing (none: no text) and the drawing threads (none: the
// caller's thread alone) the shell gives. The show's failure handler is not
// armed yet: a failure here is raised to the shell.
void LoadShow(ShowState& show, uint32_t seed, const TitlePicture& title, TextRenderer* text = nullptr,
              BandPool* bands = nullptr);

// The show procedure after LoadShow: BeginShow, then frames without end, all
// under the one failure handler. Never returns: the program ends through the host.
[[noreturn]] void Main(ShowState& show);

// The pieces of Main, for the headless runner and tests; they raise Failure
// instead of handling it.
// The show's opening: hides the cursor, puts the window on top, StartUp.
void BeginShow(ShowState& show);
// The show's state from the stored settings, and a black back surface.
void StartUp(ShowState& show);
// One frame: simulate, draw, put on the screen, pace.
void RunFrame(ShowState& show);

// Start-up's text colour and font for the back surface, which composition's
// one line of text uses.
void PrepareBackSurfaceText(Surface& back);

// The failure handler's steps, ending the program with status 1.
[[noreturn]] void HandleShowFailure(ShowState& show);

}  // namespace orv
