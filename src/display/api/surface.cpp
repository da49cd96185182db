/*
 * Builds and copies pixel surfaces, swaps their memory with a page's, and fills or copies
 * rectangles on them. Both blits first check for a device context that is out, then the rectangle,
 * and only then touch pixels. Written boxes go to NoteWritten, because the tile map must describe
 * whatever memory m_pixels points at.
 */
#include "display/api/surface.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "display/raster/band_pool.h"
#include "display/raster/tile_copy.h"

namespace orv {

namespace {

int CheckedSide(int side) {
    if (side <= 0 || side > 16384) throw Failure("surface size refused");
    return side;
}

}  // namespace

// Canvas is a base and so is built first: the sides are checked before m_own takes its size from
// m_width and m_height.
Surface::Surface(int width, int height)
    : Canvas(CheckedSide(width), CheckedSide(height)), m_own(static_cast<size_t>(m_width) * m_height, 0u) {
    m_pixels = m_own.data();
}

// Reads through other.m_pixels, not other.m_own, so a surface that has a page in is copied with
// the picture it shows. m_pixels is then turned to the copy's own memory.
Surface::Surface(const Surface& other)
    : Canvas(other), m_own(other.m_pixels, other.m_pixels + other.m_own.size()), m_textRenderer(other.m_textRenderer),
      m_dc(other.m_dc), m_dcOut(other.m_dcOut), m_fillStyle(other.m_fillStyle), m_fillColour(other.m_fillColour),
      m_foreColour(other.m_foreColour), m_font(other.m_font), m_penX(other.m_penX), m_penY(other.m_penY) {
    m_pixels = m_own.data();
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void Surface::ExchangePage(SurfacePage& page) {
    if (page.tiles.Width() != m_width || page.tiles.Height() != m_height || !page.pixels)
        throw Failure("page of another size");
    // Pixels and tile map must move together; a map left behind would describe the other memory. A
    // second exchange with the same page undoes the first.
    std::swap(m_pixels, page.pixels);
    std::swap(m_tiles, page.tiles);
}

int Surface::BltColorFill(const Rect& rect, uint32_t colour) {
    if (m_dcOut) return DDERR_SURFACEBUSY;
    if (rect.right < rect.left || rect.bottom < rect.top) return DDERR_INVALIDRECT;
    // A rectangle wholly off one side clamps to equal edges and fills nothing: at width 100, left
    // 120 and right 150 both become 100.
    const int x0 = std::clamp<int32_t>(rect.left, 0, m_width);
    const int x1 = std::clamp<int32_t>(rect.right, 0, m_width);
    const int y0 = std::clamp<int32_t>(rect.top, 0, m_height);
    const int y1 = std::clamp<int32_t>(rect.bottom, 0, m_height);
    const uint32_t pixel = colour & 0x00FFFFFFu;
    for (int y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + x1, pixel);
    NoteWritten(x0, y0, x1, y1);
    return DD_OK;
}

int Surface::BltFast(int x, int y, const Surface& source, const Rect& rect, int /*flags*/) {
    if (m_dcOut || source.m_dcOut) return DDERR_SURFACEBUSY;
    // Taken in 64 bits, since right - left can exceed 32 bits for extreme corners.
    const int64_t w = int64_t{rect.right} - rect.left;
    const int64_t h = int64_t{rect.bottom} - rect.top;
    // A rectangle that leaves either surface is refused whole, not clipped.
    if (w <= 0 || h <= 0 || rect.left < 0 || rect.top < 0 || rect.right > source.m_width ||
        rect.bottom > source.m_height || x < 0 || y < 0 || x + w > m_width || y + h > m_height)
        return DDERR_INVALIDRECT;
    // The whole of one surface onto another: only where either holds light.
    if (CopiesByTiles(source) && x == 0 && y == 0 && w == m_width && h == m_height) {
        CopyLitTiles(*this, source);
        return DD_OK;
    }
    NoteWritten(x, y, x + w, y + h);
    const auto copyRows = [&](int64_t from, int64_t to) {
        for (int64_t row = from; row < to; ++row)
            std::memmove(Row(static_cast<int>(y + row)) + x, source.Row(static_cast<int>(rect.top + row)) + rect.left,
                         sizeof(uint32_t) * static_cast<size_t>(w));
    };
    // A screen-sized copy is memory bound, and one core cannot draw on all
    // the memory's bandwidth; a copy within one surface may overlap itself.
    constexpr int64_t kMinBandedPixels = 256 * 1024;
    if (&source != this && w * h >= kMinBandedPixels) {
        // Each band starts on the row where the one before ends, so none is missed or copied
        // twice: 10 rows in 4 bands give 0-2, 2-5, 5-7 and 7-10, ends exclusive.
        const int bands = Bands().Threads() * 2;
        Bands().Run(bands, [&](int band) { copyRows(h * band / bands, h * (band + 1) / bands); });
    } else {
        copyRows(0, h);
    }
    return DD_OK;
}

void Surface::SetFillStyle(int style) {
    if (style != 0 && style != 1) throw Failure("fill style not offered");
    m_fillStyle = style;
}

}  // namespace orv
