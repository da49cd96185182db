#pragma once

#include <QFont>

#include "display/api/surface.h"
#include "display/api/text_renderer.h"

namespace orv {

// Maps the show's Japanese face names to the installed IPA faces for every
// font of the process: "ＭＳ ゴシック" to IPAGothic, "ＭＳ Ｐゴシック" to
// IPAPGothic. Needs a QGuiApplication; calling it again changes nothing.
void InstallFontSubstitutions();

// Text through Qt's fonts, drawn without anti-aliasing: every pixel of a glyph
// is exactly the text colour, and every other pixel is left as it was.
class QtTextRenderer : public TextRenderer {
public:
    // Installs the font substitutions; needs a QGuiApplication.
    QtTextRenderer();

    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override;
    void PrepareFont(const FontSpec& font) override;

    // The Qt font for a font as the show asks for it: its point size taken at
    // 96 pixels per inch whatever the screen's resolution, so 9 points are 12
    // pixels. The character set has no counterpart: Qt finds glyphs by Unicode.
    static QFont FontFor(const FontSpec& font);
};

}  // namespace orv
