#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

class Surface;
struct FontSpec;

// Puts text onto a surface's pixels. The graphics layer has no fonts of its
// own: QtTextRenderer draws with Qt's (the desktop show and the hosted saver),
// GdiTextRenderer with GDI's (Windows), BakedTextRenderer with the caption's
// glyphs baked from Qt's (the headless runner and the tests). A surface
// without one draws no text at all.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Draws one line of UTF-8 text in the colour rgb (0x00RRGGBB), its top-left
    // corner at (x, y), touching only pixels inside target and writing the
    // pixels' padding byte as 0, and reports the box it wrote with
    // target.NoteWritten. Returns the x where following text would start.
    virtual int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) = 0;

    // Called when a surface selects the font, so that finding and loading it
    // happens then, and not in the first frame that draws text.
    virtual void PrepareFont(const FontSpec& /*font*/) {}
};

}  // namespace orv
