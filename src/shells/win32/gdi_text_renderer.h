#pragma once

#include "shells/win32/windows_api.h"

#include <map>
#include <string>
#include <tuple>

#include "display/api/surface.h"
#include "display/api/text_renderer.h"

namespace orv {

// The installed face to use for a face the show or the dialog names: the face
// itself when the system has it (or, as under Wine, a replacement for it),
// else its English name, else a Japanese face that is there, else the name
// as asked, for GDI to stand in for.
std::wstring InstalledFace(const std::wstring& face);

// Text through GDI, without anti-aliasing as the platform draws small bitmap
// faces: every pixel of a glyph is exactly the text colour.
class GdiTextRenderer : public TextRenderer {
public:
    GdiTextRenderer();
    ~GdiTextRenderer() override;
    GdiTextRenderer(const GdiTextRenderer&) = delete;
    GdiTextRenderer& operator=(const GdiTextRenderer&) = delete;

    int DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) override;
    void PrepareFont(const FontSpec& font) override;

    // The font for a font as the show asks for it: its point size at 96 pixels
    // per inch, as on the desktop the show was made for; the surface's pixels
    // are the screen's, whatever the monitor's scale.
    static HFONT CreateFontFor(const FontSpec& font);

private:
    HFONT FontFor(const FontSpec& font);

    HDC m_dc;
    std::map<std::tuple<std::string, int, bool, int>, HFONT> m_fonts;
};

}  // namespace orv
