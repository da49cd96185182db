#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <random>

#include "display/api/device.h"
#include "display/api/surface.h"

namespace orv {

// Test failures name the path, not its number.
inline void PrintTo(RasterPath path, std::ostream* os) { *os << RasterPathName(path); }

}  // namespace orv

namespace orv::test {

// The channels of a pixel, red first.
inline std::array<int, 3> Rgb(uint32_t pixel) {
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)};
}

// Random pixels with the padding byte 0, as every drawing operation leaves it.
inline void FillRandom(Surface& s, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = rng() & 0x00FFFFFFu;
}

inline void UseBlend(Device& d, bool enable, int src, int dest) {
    d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, enable ? -1 : 0);
    d.SetRenderState(D3DRENDERSTATE_SRCBLEND, src);
    d.SetRenderState(D3DRENDERSTATE_DESTBLEND, dest);
    d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}
inline void UseAdditive(Device& d) { UseBlend(d, true, D3DBLEND_SRCALPHA, D3DBLEND_ONE); }
inline void UseMix(Device& d) { UseBlend(d, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA); }

inline TLVertex Vertex(float x, float y, uint32_t colour, float u = 0, float v = 0) {
    TLVertex t;
    t.sx = x;
    t.sy = y;
    t.color = colour;
    t.tu = u;
    t.tv = v;
    return t;
}

// A quad in the strip order of a box: top-left, top-right, bottom-left,
// bottom-right, the texture spanning it.
inline std::array<TLVertex, 4> Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                                    uint32_t colour) {
    return {Vertex(x0, y0, colour, 0, 0), Vertex(x1, y1, colour, 1, 0), Vertex(x2, y2, colour, 0, 1),
            Vertex(x3, y3, colour, 1, 1)};
}
inline std::array<TLVertex, 4> Box(float left, float top, float right, float bottom, uint32_t colour) {
    return Quad(left, top, right, top, left, bottom, right, bottom, colour);
}

inline void Draw(Device& d, const std::array<TLVertex, 4>& q) {
    d.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q.data(), 4, 0);
}

// How many pixels differ between two surfaces of one size.
inline int CountDifferent(const Surface& a, const Surface& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

}  // namespace orv::test
