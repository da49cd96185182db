#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/device_context.h"
#include "display/rect.h"
#include "display/text_renderer.h"
#include "display/tiles.h"

namespace orv {

class BandPool;

// A font as the show window asks for it; the text layer maps the name to an
// installed face.
struct FontSpec {
    std::string name;
    int pointSize = 9;
    bool bold = false;
    int charset = 0;
};

enum : int { DD_OK = 0, DDERR_SURFACEBUSY = 1, DDERR_INVALIDRECT = 2 };

// A GDI colour 0x00BBGGRR as a pixel 0x00RRGGBB; the top byte is not read.
constexpr uint32_t GdiToPixel(uint32_t gdi) { return (gdi & 0xFFu) << 16 | (gdi & 0xFF00u) | (gdi >> 16 & 0xFFu); }

// Memory of width x height pixels that someone else owns, with the tile map
// of what it holds: an image that the window system reads.
struct SurfacePage {
    uint32_t* pixels = nullptr;
    TileMap tiles;
};

// A 32-bit XRGB pixel buffer (the display's own format; no alpha channel).
// The top byte of a pixel is padding: every operation of this layer writes it
// as 0 and none reads it.
//
// While the device context is out (GetDC to ReleaseDC) the surface is busy:
// blits return DDERR_SURFACEBUSY and draw nothing, and circles, text and the
// device refuse to draw. Copying a surface whose device context is out is a
// programming error.
class Surface {
public:
    Surface(int width, int height);
    // A copy holds the pixels in memory of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Row(int y) { return m_pixels + static_cast<size_t>(y) * m_width; }
    const uint32_t* Row(int y) const { return m_pixels + static_cast<size_t>(y) * m_width; }
    uint32_t* Pixels() { return m_pixels; }
    const uint32_t* Pixels() const { return m_pixels; }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

    void SetTextRenderer(TextRenderer* renderer) { m_textRenderer = renderer; }
    TextRenderer* GetTextRenderer() const { return m_textRenderer; }
    // The threads that share large draws into this surface and large copies
    // onto it; none: the caller's thread alone.
    void SetBands(BandPool* bands) { m_bands = bands; }
    BandPool* Bands() const { return m_bands; }

    // With tile skipping on, the surface keeps which of its tiles hold light
    // (every write lights the tiles under its bounds), and a copy of a whole
    // surface onto another that keeps them too copies only the tiles where
    // either side holds light. Turning it on lights every tile. Off, nothing
    // is kept and every pass covers the whole surface; the pixels are the
    // same either way.
    void SetTileSkipping(bool on);
    bool TileSkipping() const { return m_tileSkipping; }
    // Whether a copy of the whole of source onto this surface goes by tiles:
    // both keep them and are of one size.
    bool CopiesByTiles(const Surface& source) const {
        return m_tileSkipping && source.m_tileSkipping && &source != this && source.m_width == m_width &&
               source.m_height == m_height;
    }
    TileMap& Tiles() { return m_tiles; }
    const TileMap& Tiles() const { return m_tiles; }
    // Writers that reach the pixels directly (the text layer) report the box
    // of what they wrote, pixels x0..x1-1 by y0..y1-1.
    void NoteWritten(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (m_tileSkipping) m_tiles.Mark(x0, y0, x1, y1);
    }

    // Swaps the memory the pixels live in, and the tile map that tells what
    // it holds, with the page's: so the screen's surface can draw straight
    // into memory the window system reads, pages taking turns. The page must
    // be of the surface's size; the surface's own memory lives as long as the
    // surface, wherever its pixels are.
    void ExchangePage(SurfacePage& page);

    // Fills rect (clipped to the surface) with colour. Returns DD_OK on success,
    // DDERR_INVALIDRECT (filling nothing) for a rectangle turned inside out.
    int BltColorFill(const Rect& rect, uint32_t colour);
    // Copies rect of source to (x, y). Returns DD_OK on success, nonzero when
    // the rectangle does not lie within both surfaces or either is busy
    // (nothing is copied then).
    int BltFast(int x, int y, const Surface& source, const Rect& rect, int flags);

    // The surface's device context; a second GetDC before ReleaseDC, or a
    // release of a context that is not out, raises Failure.
    DeviceContext& GetDC();
    void ReleaseDC(DeviceContext& dc);
    bool DcOut() const { return m_dcOut; }

    // GDI-like drawing state: colours are GDI values 0x00BBGGRR. Fill style 0
    // is solid and 1 transparent; the hatched styles are not offered.
    void SetFillStyle(int style);
    void SetFillColor(uint32_t gdiColour) { m_fillColour = gdiColour; }
    void SetForeColor(uint32_t gdiColour) { m_foreColour = gdiColour; }
    void SetFont(const FontSpec& font) {
        m_font = font;
        if (m_textRenderer) m_textRenderer->PrepareFont(m_font);
    }
    int FillStyle() const { return m_fillStyle; }
    uint32_t FillColor() const { return m_fillColour; }
    uint32_t ForeColor() const { return m_foreColour; }
    const FontSpec& Font() const { return m_font; }

    // A circle about (x, y): the pixels whose centres lie less than r + 1/2
    // from it. The outermost one-pixel ring is drawn in the fore colour, the
    // inside in the fill colour when the fill style is solid. Clipped to the
    // surface; a negative radius draws nothing.
    void DrawCircle(int32_t x, int32_t y, int32_t r);

    // Text in the fore colour and the current font, its top-left corner at
    // (x, y), or at the end of the previous text when useCurrentPosition is set.
    // The background is left as it was. Without a text renderer nothing is
    // drawn.
    void DrawText(int32_t x, int32_t y, std::string_view text, bool useCurrentPosition);

private:
    void FillSpan(int y, int64_t x0, int64_t x1, uint32_t pixel);
    void RefuseWhileBusy(const char* what) const;

    int m_width;
    int m_height;
    std::vector<uint32_t> m_own;
    uint32_t* m_pixels;  // m_own's, or a page's
    TextRenderer* m_textRenderer = nullptr;
    BandPool* m_bands = nullptr;
    TileMap m_tiles;
    bool m_tileSkipping = false;
    DeviceContext m_dc;
    bool m_dcOut = false;
    int m_fillStyle = 1;  // 1 = transparent: circles are not filled until a style is chosen
    uint32_t m_fillColour = 0;
    uint32_t m_foreColour = 0;
    FontSpec m_font;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
};

}  // namespace orv
