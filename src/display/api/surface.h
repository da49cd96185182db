#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/api/device_context.h"
#include "display/api/rect.h"
#include "display/api/text_renderer.h"
#include "display/raster/canvas.h"

namespace orv {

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

// A 32-bit XRGB pixel buffer (the display's own format; no alpha channel)
// that owns its pixels, with DirectDraw's blits and GDI's drawing on it.
//
// While the device context is out (GetDC to ReleaseDC) the surface is busy:
// blits return DDERR_SURFACEBUSY and draw nothing, and circles, text and the
// device refuse to draw. Copying a surface whose device context is out is a
// programming error.
class Surface : public Canvas {
public:
    Surface(int width, int height);
    // A copy holds the pixels in memory of its own.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    void SetTextRenderer(TextRenderer* renderer) { m_textRenderer = renderer; }
    TextRenderer* GetTextRenderer() const { return m_textRenderer; }

    // Swaps the memory the pixels live in, and the tile map that tells what
    // it holds, with the page's: so the screen's surface can draw straight
    // into memory the window system reads, pages taking turns. The page must
    // be of the surface's size; the surface's own memory lives as long as the
    // surface, wherever its pixels are.
    void ExchangePage(SurfacePage& page);

    // The back surface whose pictures this one shows, as DirectDraw attaches
    // a back buffer to the primary surface; none until attached. Copies of a
    // surface keep no attachment.
    void AttachBack(Surface* back) { m_back = back; }
    Surface* AttachedBack() const { return m_back; }
    // Set by whoever lends the attached back surface a page: the window
    // system then shows the back surface's pictures from that page itself,
    // and nothing need be copied onto this surface (see ScreenPages).
    void SetShowsBack(bool on) { m_showsBack = on; }
    bool ShowsBack() const { return m_showsBack && m_back; }
    // Set by whoever draws: whether the attached back surface, drawn on
    // several threads, could go up from a page itself yet, its frames fading
    // it where the pause hides that (one thread's always can). Off until set.
    void SetBackMayShow(bool on) { m_backMayShow = on; }
    bool BackMayShow() const { return m_backMayShow; }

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

    std::vector<uint32_t> m_own;  // where m_pixels point, unless a page is in
    Surface* m_back = nullptr;
    bool m_showsBack = false;
    bool m_backMayShow = false;
    TextRenderer* m_textRenderer = nullptr;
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
