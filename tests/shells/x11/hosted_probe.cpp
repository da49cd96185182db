// The hosted saver on the headless runner's clock, for comparing its pictures
// with orvandel-render's: the same window code, presenter and host as the
// program, but a fixed seed, frames of a fixed length and an end after a
// number of frames, after which the last picture stays on the window.
//   orvandel-hosted-probe SEED FRAMES FRAME_MS HOSTED-OPTION...
// With ORVANDEL_PROBE_SEGMENTS=1 it takes System V segments for its shared
// images, as with a server before MIT-SHM 1.2.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shells/x11/hosted_main.h"
#include "shells/x11/hosted_signals.h"
#include "support/stepped_ticks.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: orvandel-hosted-probe SEED FRAMES FRAME_MS HOSTED-OPTION...\n", stderr);
        return 2;
    }
    orv::InstallHostedSignals();
    const orv::HostedParse parsed =
        orv::ParseHostedOptions(std::vector<std::string>(argv + 4, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
    if (!parsed.options) {
        std::fprintf(stderr, "orvandel-hosted-probe: %s\n", parsed.error.c_str());
        return parsed.status;
    }
    orv::SteppedTicks ticks(std::atoi(argv[3]));
    orv::HostedRun run;
    run.ticks = &ticks;
    run.seed = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    run.frames = std::atoi(argv[2]);
    const char* segments = std::getenv("ORVANDEL_PROBE_SEGMENTS");
    run.shmFiles = !(segments && std::string(segments) == "1");
    orv::RunHostedShow(*parsed.options, run, argv[0]);
}
