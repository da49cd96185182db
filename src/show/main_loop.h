#pragma once

#include "show/show_state.h"

namespace orv {

// The show procedure: start-up, then frames without end, all under the one
// failure handler. Never returns: the program ends through the host.
[[noreturn]] void Main(ShowState& show);

// The pieces of Main, for the headless runner and tests; they raise Failure
// instead of handling it.
void StartUp(ShowState& show);
void RunFrame(ShowState& show);

// Start-up's text colour and font for the back surface, which composition's
// one line of text uses.
void PrepareBackSurfaceText(Surface& back);

// The failure handler's steps, ending the program with status 1.
[[noreturn]] void HandleShowFailure(ShowState& show);

}  // namespace orv
