// Writes the glyph bitmaps of the show's caption, drawn through Qt's fonts as
// the Linux show draws them, as the C++ source src/display/assets/baked_glyphs.cpp.
//   bake-glyphs OUTPUT.cpp
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "display/assets/baked_text.h"
#include "shells/qt/qt_text_renderer.h"
#include "show/caption.h"

namespace {

constexpr int kCanvas = 96;
constexpr int kPen = 32;  // room on every side of a glyph

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80)
        s += static_cast<char>(c);
    else if (c < 0x800)
        s += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    else
        s += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bake-glyphs OUTPUT.cpp\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    orv::QtTextRenderer qt;
    const orv::FontSpec& font = orv::kCaptionFont;

    std::set<char32_t> characters;
    for (char32_t c : orv::DecodeUtf8(orv::kViewMotionText)) characters.insert(c);

    std::string bits, glyphs;
    int offset = 0;
    for (const char32_t c : characters) {
        orv::Surface s(kCanvas, kCanvas);
        const int end = qt.DrawText(s, kPen, kPen, Utf8(c), font, 0xFFFFFF);
        int left = kCanvas, top = kCanvas, right = -1, bottom = -1;
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x)
                if (s.Pixel(x, y) != 0) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        const int w = right < 0 ? 0 : right - left + 1, h = right < 0 ? 0 : bottom - top + 1;
        const int rowBytes = (w + 7) / 8;
        char line[160];
        std::snprintf(line, sizeof line, "    {0x%04X, %d, %d, %d, %d, %d, kBits + %d},\n", static_cast<unsigned>(c),
                      end - kPen, w ? left - kPen : 0, h ? top - kPen : 0, w, h, offset);
        glyphs += line;
        std::snprintf(line, sizeof line, "    // U+%04X ", static_cast<unsigned>(c));
        bits += line + Utf8(c) + "\n";
        for (int y = 0; y < h; ++y) {
            bits += "   ";
            for (int b = 0; b < rowBytes; ++b) {
                unsigned byte = 0;
                for (int k = 0; k < 8; ++k) {
                    const int x = left + b * 8 + k;
                    if (b * 8 + k < w && s.Pixel(x, top + y) != 0) byte |= 0x80u >> k;
                }
                std::snprintf(line, sizeof line, " 0x%02X,", byte);
                bits += line;
            }
            bits += "\n";
        }
        offset += rowBytes * h;
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "bake-glyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// The show's caption in \"%s\" %d point%s, drawn through Qt's fonts on Linux.\n"
                 "// Made by scripts/bake-glyphs; do not edit.\n"
                 "#include \"display/baked_text.h\"\n\nnamespace orv {\n\nnamespace {\n\n"
                 "const uint8_t kBits[] = {\n%s};\n\nconst BakedGlyph kGlyphs[] = {\n%s};\n\n"
                 "const BakedFace kFaces[] = {\n    {\"%s\", %d, %s, kGlyphs},\n};\n\n}  // namespace\n\n"
                 "std::span<const BakedFace> BakedFaces() { return kFaces; }\n\n}  // namespace orv\n",
                 font.name.c_str(), font.pointSize, font.bold ? " bold" : "", bits.c_str(), glyphs.c_str(),
                 font.name.c_str(), font.pointSize, font.bold ? "true" : "false");
    return std::fclose(out) == 0 ? 0 : 1;
}
