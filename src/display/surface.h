#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/rect.h"

namespace orv {

// Told when a surface's pixels changed through a blit; the show window uses it
// to put the primary surface on the screen.
class SurfaceObserver {
public:
    virtual ~SurfaceObserver() = default;
    virtual void SurfaceChanged() = 0;
};

// A font as the show window asks for it; the text layer maps the name to an
// installed face.
struct FontSpec {
    std::string name;
    int pointSize = 9;
    bool bold = false;
    int charset = 0;
};

// A 32-bit XRGB pixel buffer (the display's own format; no alpha channel).
class Surface {
public:
    Surface(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    uint32_t* Pixels() { return m_pixels.data(); }
    const uint32_t* Pixels() const { return m_pixels.data(); }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

    void SetObserver(SurfaceObserver* observer) { m_observer = observer; }

    // Fills rect (clipped to the surface) with colour. Returns 0 on success.
    int BltColorFill(const Rect& rect, uint32_t colour);
    // Copies rect of source to (x, y). Returns 0 on success, nonzero when
    // the rectangle does not lie within both surfaces (nothing is copied).
    int BltFast(int x, int y, const Surface& source, const Rect& rect, int flags);

    // GDI-like drawing state: colours are GDI values 0x00BBGGRR.
    void SetFillStyle(int style) { m_fillStyle = style; }
    void SetFillColor(uint32_t gdiColour) { m_fillColour = gdiColour; }
    void SetForeColor(uint32_t gdiColour) { m_foreColour = gdiColour; }
    void SetFont(const FontSpec& font) { m_font = font; }
    int FillStyle() const { return m_fillStyle; }
    uint32_t FillColor() const { return m_fillColour; }
    uint32_t ForeColor() const { return m_foreColour; }
    const FontSpec& Font() const { return m_font; }

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    SurfaceObserver* m_observer = nullptr;
    int m_fillStyle = 1;  // 1 = transparent, as on the platform
    uint32_t m_fillColour = 0;
    uint32_t m_foreColour = 0;
    FontSpec m_font;
};

}  // namespace orv
