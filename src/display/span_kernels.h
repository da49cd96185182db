#pragma once

// The per-pixel arithmetic of the rasterizer and its plain reference spans,
// which the fast spans are tested against byte for byte.
//
// Channel arithmetic is exact on the 0..1 scale (a byte v stands for v / 255)
// and every product is rounded down:
//   texture x diffuse   c = floor(t * d / 255)          (white x d = d)
//   blend               new = min(255, floor((c * fs + old * fd) / 255))
// with the factors fs, fd on the same 0..255 scale (ONE = 255, SRCALPHA = a,
// INVSRCALPHA = 255 - a). So black adds nothing, ONE keeps old exactly, and a
// translucent black box takes every non-zero channel down by at least one.

#include <algorithm>
#include <cstdint>

namespace orv {

// What one triangle hands its span function.
struct SpanConstants {
    uint32_t colour = 0;  // the diffuse colour, 0x00RRGGBB
    uint32_t fs = 255;    // blend factors, 0..255
    uint32_t fd = 0;
    // Texture addressing in 16.16 texels. The arithmetic wraps modulo 2^32,
    // which the power-of-two wrap of the texture absorbs.
    const uint32_t* texels = nullptr;
    uint32_t texShift = 0;  // log2 of the texture width
    uint32_t maskX = 0, maskY = 0;
    int originX = 0, originY = 0;  // the pixel where (tx0, ty0) holds
    uint32_t tx0 = 0, ty0 = 0;
    uint32_t txdx = 0, tydx = 0;  // per pixel to the right
    uint32_t txdy = 0, tydy = 0;  // per pixel down
};

// Texel position at pixel (x, y).
struct TexelPos {
    uint32_t tx, ty;
};

inline TexelPos TexelPosAt(const SpanConstants& k, int x, int y) {
    const uint32_t dx = static_cast<uint32_t>(x - k.originX);
    const uint32_t dy = static_cast<uint32_t>(y - k.originY);
    return {k.tx0 + dx * k.txdx + dy * k.txdy, k.ty0 + dx * k.tydx + dy * k.tydy};
}

// Nearest texel, wrapped: floor(t) modulo the size.
inline uint32_t TexelIndex(const SpanConstants& k, uint32_t tx, uint32_t ty) {
    return ((ty >> 16) & k.maskY) << k.texShift | ((tx >> 16) & k.maskX);
}

inline uint32_t ModulateReference(uint32_t texel, uint32_t diffuse) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t t = texel >> shift & 0xFFu;
        const uint32_t d = diffuse >> shift & 0xFFu;
        out |= (t * d / 255) << shift;
    }
    return out;
}

inline uint32_t BlendReference(uint32_t source, uint32_t old, uint32_t fs, uint32_t fd) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = source >> shift & 0xFFu;
        const uint32_t o = old >> shift & 0xFFu;
        out |= std::min<uint32_t>(255, (s * fs + o * fd) / 255) << shift;
    }
    return out;
}

// The reference spans: one plain loop each, for every blend.
class ReferenceFlatSpan {
public:
    explicit ReferenceFlatSpan(const SpanConstants& k) : m_k(k) {}
    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        for (int x = x0; x < x1; ++x) row[x] = BlendReference(m_k.colour, row[x], m_k.fs, m_k.fd);
    }

private:
    SpanConstants m_k;
};

class ReferenceTexturedSpan {
public:
    explicit ReferenceTexturedSpan(const SpanConstants& k) : m_k(k) {}
    void operator()(uint32_t* row, int x0, int x1, int y) const {
        TexelPos t = TexelPosAt(m_k, x0, y);
        for (int x = x0; x < x1; ++x) {
            const uint32_t texel = m_k.texels[TexelIndex(m_k, t.tx, t.ty)];
            row[x] = BlendReference(ModulateReference(texel, m_k.colour), row[x], m_k.fs, m_k.fd);
            t.tx += m_k.txdx;
            t.ty += m_k.tydx;
        }
    }

private:
    SpanConstants m_k;
};

}  // namespace orv
