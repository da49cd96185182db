// The GDI side of a surface: its device context, circles and text.
#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "display/api/surface.h"

namespace orv {

namespace {

// Largest d >= 0 with d * d <= v, for 0 <= v < 2^62.
int64_t FloorSqrt(int64_t v) {
    // The double may round the root up or down for large v, so the two loops step d to the exact
    // whole number.
    int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (d > 0 && d * d > v) --d;
    while ((d + 1) * (d + 1) <= v) ++d;
    return d;
}

}  // namespace

// Leaves m_target null, so the context can only be read from: BitBlt onto it returns 0. It keeps a
// pointer, so the bitmap must outlive it.
DeviceContext DeviceContext::ForBitmap(const Surface& bitmap) {
    DeviceContext dc;
    dc.m_source = &bitmap;
    return dc;
}

DeviceContext& Surface::GetDC() {
    if (m_dcOut) throw Failure("GetDC: the device context is already out");
    m_dcOut = true;
    m_dc.m_target = this;
    m_dc.m_source = this;
    return m_dc;
}

void Surface::ReleaseDC(DeviceContext& dc) {
    // Compares addresses, so a copy of the context is refused just as another surface's is.
    if (!m_dcOut || &dc != &m_dc) throw Failure("ReleaseDC of a context this surface did not hand out");
    m_dcOut = false;
    m_dc.m_target = nullptr;
    m_dc.m_source = nullptr;
}

void Surface::RefuseWhileBusy(const char* what) const {
    if (m_dcOut) throw Failure(std::string(what) + ": the surface's device context is out");
}

int BitBlt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& src, int sx, int sy,
           uint32_t rop) {
    if (!dest.Valid() || !src.Valid() || dest.m_target == nullptr || rop != SRCCOPY) return 0;
    Surface& to = *dest.m_target;
    const Surface& from = *src.m_source;
    // Clip the destination rectangle to both bitmaps, in 64 bits so no sum overflows.
    const int64_t shiftX = int64_t{sx} - x;
    const int64_t shiftY = int64_t{sy} - y;
    // -shiftX is the destination column that source column 0 lands on. With x = 0 and sx = -5 the
    // shift is -5, and copying starts at column 5.
    const int64_t x0 = std::max({int64_t{x}, int64_t{0}, -shiftX});
    const int64_t y0 = std::max({int64_t{y}, int64_t{0}, -shiftY});
    const int64_t x1 = std::min({int64_t{x} + std::max(width, 0), int64_t{to.Width()}, from.Width() - shiftX});
    const int64_t y1 = std::min({int64_t{y} + std::max(height, 0), int64_t{to.Height()}, from.Height() - shiftY});
    for (int64_t row = y0; row < y1; ++row) {
        const uint32_t* s = from.Row(static_cast<int>(row + shiftY)) + (x0 + shiftX);
        std::copy(s, s + (x1 - x0), to.Row(static_cast<int>(row)) + x0);
    }
    to.NoteWritten(x0, y0, x1, y1);
    return 1;
}

// Fills x0 up to but not including x1, clipped to the surface's sides only; the caller must pass a
// row inside the surface.
void Surface::FillSpan(int y, int64_t x0, int64_t x1, uint32_t pixel) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    if (x0 < x1) std::fill(Row(y) + x0, Row(y) + x1, pixel);
}

void Surface::DrawCircle(int32_t x, int32_t y, int32_t r) {
    RefuseWhileBusy("DrawCircle");
    if (r < 0) return;
    const uint32_t fore = GdiToPixel(m_foreColour);
    const uint32_t fill = GdiToPixel(m_fillColour);
    const int64_t rr = int64_t{r};
    // Distance below r + 1/2 is dx^2 + dy^2 <= r^2 + r in whole numbers; the
    // inside is the same disc one pixel smaller.
    const int64_t outer = rr * rr + rr;
    // For r = 2, outer is 6 and inner is 2. The middle row gets half 2 and halfIn 1: ring pixels
    // at x - 2 and x + 2 with three inside pixels between. Two rows away inner - dy2 is negative,
    // and the ring covers x - 1 to x + 1.
    const int64_t inner = (rr - 1) * (rr - 1) + (rr - 1);
    const int64_t top = std::max<int64_t>(int64_t{y} - rr, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + rr, m_height - 1);
    NoteWritten(int64_t{x} - rr, top, int64_t{x} + rr + 1, bottom + 1);
    for (int64_t py = top; py <= bottom; ++py) {
        const int64_t dy2 = (py - y) * (py - y);
        // Never negative under the root: dy2 is at most r^2, which leaves at least r.
        const int64_t half = FloorSqrt(outer - dy2);
        const int row = static_cast<int>(py);
        // The test of r matters for radius 0, where inner also comes to 0: without it the single
        // pixel would count as inside and lose its fore colour.
        if (r >= 1 && inner - dy2 >= 0) {
            const int64_t halfIn = FloorSqrt(inner - dy2);
            if (m_fillStyle == 0) FillSpan(row, x - halfIn, x + halfIn + 1, fill);
            FillSpan(row, x - half, x - halfIn, fore);
            FillSpan(row, x + halfIn + 1, x + half + 1, fore);
        } else {
            FillSpan(row, x - half, x + half + 1, fore);
        }
    }
}

void Surface::DrawText(int32_t x, int32_t y, std::string_view text, bool useCurrentPosition) {
    RefuseWhileBusy("DrawText");
    if (!m_textRenderer) return;
    if (!useCurrentPosition) {
        // The pen moves only when a renderer is set, as the return above comes first.
        m_penX = x;
        m_penY = y;
    }
    // Only the pen's x advances, so text that continues from the current position stays on the
    // same line.
    m_penX = m_textRenderer->DrawText(*this, m_penX, m_penY, text, m_font, GdiToPixel(m_foreColour));
}

}  // namespace orv
