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

// What a request costs Xvfb with MIT-SHM besides its pixels, as
// bench/present/replay.sh measured it: about 0.1 us, the time it takes to
// read some 256 pixels from memory. The server's share is the pixels it
// reads, so merging across even one dark 32 x 32 tile (1024 pixels) costs
// more than the request it saves; with this cost the boxes are the changed
// tiles exactly, in as few rectangles as they make.
inline constexpr int64_t kRequestPixels = 256;

}  // namespace orv
