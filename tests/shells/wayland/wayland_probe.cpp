// The background show on the headless runner's clock, for comparing what
// lands in the compositor's buffers with orvandel-render's pictures: the
// same connection, surfaces, buffers and host as the program, but a fixed
// seed (the first output's; the next output's is one more), frames of a
// fixed length and an end after a number of frames, after which the last
// pictures stay.
//   orvandel-wayland-probe SEED FRAMES FRAME_MS BACKGROUND-OPTION...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shells/wayland/wayland_main.h"
#include "support/stepped_ticks.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: orvandel-wayland-probe SEED FRAMES FRAME_MS BACKGROUND-OPTION...\n", stderr);
        return 2;
    }
    orv::InstallBackgroundSignals();
    const orv::BackgroundParse parsed =
        orv::ParseBackgroundOptions(std::vector<std::string>(argv + 4, argv + argc), nullptr);
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel-wayland-probe: %s\n", parsed.error.c_str());
        return parsed.status;
    }
    orv::SteppedTicks ticks(std::atoi(argv[3]));
    orv::WaylandRun run;
    run.ticks = &ticks;
    run.seed = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    run.frames = std::atoi(argv[2]);
    orv::RunBackground(*parsed.options, run, argv[0]);
}
