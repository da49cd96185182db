#pragma once

#include <cstdint>
#include <optional>

#include "shells/x11/hosted_options.h"
#include "shells/x11/tick_source.h"

namespace orv {

// The program's entry when the command line or environment asks for the
// hosted saver (SelectsHostedMode): no single-copy lock, no window of our
// own, the show drawn into the host's window until a signal or the window's
// end. Returns only for --help and errors; otherwise the process ends from
// inside the show.
int HostedMain(int argc, char** argv);

// How a hosted show runs: real time and a seed from the clock, without end;
// tests give a stepped clock, a seed and a number of frames, after which the
// last picture stays on the window until a signal or the window's end.
struct HostedRun {
    TickSource* ticks = nullptr;
    std::optional<uint32_t> seed;
    int frames = 0;
    bool shmFiles = true;  // false: System V segments even where memory files would do
};

// Opens the window and runs the show in it. Never returns. programName is
// what Qt is started with (Qt sees no other argument).
[[noreturn]] void RunHostedShow(const HostedOptions& options, const HostedRun& run, char* programName);

}  // namespace orv
