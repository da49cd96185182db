/*
 * Turns the built-in GIF into a surface, replacing its transparent pixels with a plain background
 * colour.
 */
#include "display/assets/picture_box.h"

#include <cstddef>

namespace orv {

// Compiled in from assets/title.gif.
extern const uint8_t kTitleGif[];
extern const size_t kTitleGifSize;

Surface PaintPictureBox(const GifPicture& picture, uint32_t background) {
    Surface box(picture.width, picture.height);
    for (int y = 0; y < box.Height(); ++y) {
        uint32_t* row = box.Row(y);
        const uint32_t* from = picture.argb.data() + static_cast<size_t>(y) * picture.width;
        // Only the alpha byte decides: 0xFF102030 is stored as 0x00102030, while 0x00102030 counts
        // as transparent and becomes the background.
        for (int x = 0; x < box.Width(); ++x) row[x] = (from[x] >> 24) != 0 ? from[x] & 0x00FFFFFFu : background;
    }
    return box;
}

std::span<const uint8_t> TitleGif() { return {kTitleGif, kTitleGifSize}; }

Surface MakeTitlePicture1() { return PaintPictureBox(DecodeGif(TitleGif())); }

}  // namespace orv
