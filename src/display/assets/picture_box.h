#pragma once

#include <cstdint>
#include <span>

#include "display/api/surface.h"
#include "display/assets/gif_decoder.h"

namespace orv {

// The picture box's background when left at the system default: the
// desktop's button face grey.
constexpr uint32_t kPictureBoxBackground = 0xF0F0F0;

// A hidden picture box's persistent bitmap: the box sizes itself to the
// picture and paints it over its background, so that transparent pixels come
// out in the background colour.
Surface PaintPictureBox(const GifPicture& picture, uint32_t background = kPictureBoxBackground);

// The title card's GIF file as compiled into the program.
std::span<const uint8_t> TitleGif();

// The show window's Picture1: the title card, 256 x 256, decoded by our own
// GIF decoder, so that every platform has the same pixels.
Surface MakeTitlePicture1();

}  // namespace orv
