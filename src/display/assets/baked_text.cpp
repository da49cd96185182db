/*
 * Draws text from glyph bitmaps: the string is decoded to code points, each is looked up in the
 * face that matches the font, and its set bits are written as pixels. The pen runs in 64 bits and
 * clipping is done pixel by pixel, so text may start or end far outside the surface.
 */
#include "display/assets/baked_text.h"

#include <algorithm>
#include <cstdint>

#include "display/api/surface.h"

namespace orv {

namespace {

const BakedGlyph* Find(const BakedFace& face, char32_t c) {
    for (const BakedGlyph& g : face.glyphs)
        if (g.codePoint == c) return &g;
    return nullptr;
}

void Blit(Surface& target, int64_t x, int64_t y, const BakedGlyph& g, uint32_t pixel) {
    const int rowBytes = (g.width + 7) / 8;
    for (int r = 0; r < g.height; ++r) {
        const int64_t py = y + g.top + r;
        if (py < 0 || py >= target.Height()) continue;
        uint32_t* row = target.Row(static_cast<int>(py));
        // Rows are whole bytes, so a glyph 9 wide takes 2 bytes a row. Column 10 would be bit 0x20
        // of the second byte.
        const uint8_t* bits = g.bits + static_cast<size_t>(r) * rowBytes;
        for (int c = 0; c < g.width; ++c) {
            const int64_t px = x + g.left + c;
            if (px < 0 || px >= target.Width()) continue;
            if (bits[c / 8] & (0x80 >> (c % 8))) row[px] = pixel;
        }
    }
    const int64_t left = x + g.left, top = y + g.top;
    target.NoteWritten(left, top, left + g.width, top + g.height);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence.
        // For C3 A9 the length is 2, c starts as 3, and the next byte makes it 3 << 6 | 0x29 =
        // 0xE9.
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool ok = length > 0 && i + length <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a good character after a broken sequence survives: E2
            // 82 41 gives U+FFFD twice, then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

int BakedTextRenderer::DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font,
                                uint32_t rgb) {
    // Name, size and weight must all match exactly; the charset is not compared.
    const auto face = std::find_if(m_faces.begin(), m_faces.end(), [&](const BakedFace& f) {
        return font.name == f.name && font.pointSize == f.pointSize && font.bold == f.bold;
    });
    if (face == m_faces.end()) return x;
    int64_t pen = x;
    for (const char32_t c : DecodeUtf8(text)) {
        if (const BakedGlyph* g = Find(*face, c)) {
            Blit(target, pen, y, *g, rgb & 0x00FFFFFFu);
            pen += g->advance;
        }
    }
    return static_cast<int>(std::clamp<int64_t>(pen, INT32_MIN, INT32_MAX));
}

}  // namespace orv
