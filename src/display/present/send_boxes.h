#pragma once

#include <cstdint>
#include <vector>

#include "display/api/rect.h"

namespace orv {

// How the changed part of a picture goes to a window system: as requests of
// boxes (X11 put-image requests, Wayland buffer damage). Each request costs
// the server a fixed amount besides its pixels, so a box that covers a few
// unchanged pixels as well can cost less than two boxes: two boxes become
// one where the pixels that adds cost no more than a request does.
//
// requestPixels: what one request costs, in pixels sent. 0 merges only boxes
// that make a rectangle together with nothing added.
//
// The result covers every pixel of the boxes given, its boxes do not overlap
// one another, and each merge adds at most requestPixels pixels, so the
// pixels sent exceed those given by at most requestPixels times the boxes
// saved. The boxes come out from the top down: the server reads them in
// order. The boxes given must not overlap.
std::vector<Rect> SendBoxes(std::vector<Rect> boxes, int64_t requestPixels);

// What a request cost Xvfb with MIT-SHM, measured by bench/present/replay.sh.
inline constexpr int64_t kRequestPixels = 2048;

}  // namespace orv
