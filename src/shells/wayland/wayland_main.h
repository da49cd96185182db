#pragma once

#include <cstdint>
#include <optional>

#include "shells/wayland/background_options.h"
#include "shells/wayland/wayland_host.h"
#include "show/single_copy_lock.h"

namespace orv {

// "/S" in a Wayland session whose compositor offers layer-shell: the show on
// an overlay surface of one output (ORVANDEL_OUTPUT names it, else the first
// the compositor announced), every other output covered black, until a
// pointer button on any of them or the show's output going away. The caller
// holds the single-copy lock. Returns false, having shown nothing, where
// there is no Wayland connection or no layer-shell: the caller then takes
// the toolkit's route. Otherwise it never returns.
bool RunOverlayShow(SingleCopyLock& lock, char* programName);

// The program's entry for --background. Returns only for --help and errors.
int BackgroundMain(int argc, char** argv);

// How background shows run: real time and seeds from the clock (or
// ORVANDEL_SEED), without end; tests give a stepped clock, a seed and a
// number of frames, after which the last pictures stay.
struct WaylandRun {
    TickSource* ticks = nullptr;
    std::optional<uint32_t> seed;
    int frames = 0;
};

// A show of its own on the background layer of every output (or of the one
// the options name). Never returns.
[[noreturn]] void RunBackground(const BackgroundOptions& options, const WaylandRun& run, char* programName);

// SIGTERM, SIGINT and SIGHUP end the process at once, by that signal, as they
// end the hosted X11 saver; SIGPIPE is ignored, so a lost connection shows
// as the connection's end.
void InstallBackgroundSignals();

}  // namespace orv
