#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orv {

// The first picture of a GIF file, as colours 0xAARRGGBB with alpha 0 for the
// transparent colour and for any part of the canvas the picture leaves
// uncovered, 0xFF for every other pixel.
struct GifPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // width x height, row by row
};

// Decodes GIF87a and GIF89a files: global and local colour tables, the
// graphic control extension's transparent colour, interlaced pictures.
// Raises Failure for anything that is not a whole, well-formed picture.
GifPicture DecodeGif(std::span<const uint8_t> file);

}  // namespace orv
