#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

// The runner's command line:
//   orvandel-render [--seed N] [--frames N] [--frame-ms MS] [--size WxH]
//                   [--setting KEY=VALUE]... [--table FILE] [--camera FILE]
//                   [--png-dir DIR] [--every K] [--timing FILE] [--threads N]
//                   [--tiles on|off] [--hosted] [--pages]
struct RenderOptions {
    uint32_t seed = 1;
    int frames = 600;
    int frameMs = 16;
    int width = 1024;
    int height = 768;
    std::vector<std::pair<std::string, std::string>> settings;  // in the order given
    std::string tableFile;                                      // empty: not written
    std::string cameraFile;                                     // empty: not written
    std::string pngDir;                                         // empty: no pictures
    int every = 1;                                              // a picture after every K-th frame
    std::string timingFile;                                     // empty: not written
    int threads = 0;      // drawing threads; 0: as the show chooses for the screen
    bool tiles = true;    // the full-screen passes skip the dark tiles
    bool hosted = false;  // compose as the hosted saver does in a host's window
    bool pages = false;   // present through pages of memory, as the X11 shells do
    bool help = false;
};

struct ParsedOptions {
    std::optional<RenderOptions> options;  // nothing when the line is wrong
    std::string error;                     // what was wrong
};

ParsedOptions ParseRenderOptions(const std::vector<std::string>& args);

std::string RenderUsage();

}  // namespace orv
