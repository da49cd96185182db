#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "display/api/text_renderer.h"

namespace orv {

// One character of a baked face: the pixels it sets, as rows of bits (most
// significant first, each row padded to whole bytes), placed at (left, top)
// from the pen, which then moves on by advance.
struct BakedGlyph {
    char32_t codePoint;
    int advance;
    int left, top;
    int width, height;
    const uint8_t* bits;
};

// A face as the show asks for it, with the glyphs of the characters baked.
struct BakedFace {
    const char* name;
    int pointSize;
    bool bold;
    std::span<const BakedGlyph> glyphs;
};

// The faces baked from the desktop's fonts by scripts/bake-glyphs.
std::span<const BakedFace> BakedFaces();

// Text from glyph bitmaps made once from real fonts and compiled in, so that
// the same text gives the same pixels on every platform without fonts: the
// headless runner draws with it. A character or face that was not baked
// draws nothing and takes no room.
class BakedTextRenderer : public TextRenderer {
public:
    BakedTextRenderer() : m_faces(BakedFaces()) {}
    explicit BakedTextRenderer(std::span<const BakedFace> faces) : m_faces(faces) {}

    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override;

private:
    std::span<const BakedFace> m_faces;
};

// The code points of UTF-8 text; each byte of a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace orv
