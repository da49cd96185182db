#pragma once

// What a triangle hands the span that fills its rows, and the per-pixel
// arithmetic every span follows.
//
// Channel arithmetic is exact on the 0..1 scale (a byte v stands for v / 255),
// and every product is rounded down. Per triangle, the diffuse colour d is
// weighed by the source factor: m = floor(d * fs / 255). Per pixel, with the
// texel t (255 in every channel when no texture is bound):
//   new = min(255, floor(t * m / 255) + floor(old * fd / 255))
// with the factors on the same 0..255 scale (ONE = 255, SRCALPHA = a,
// INVSRCALPHA = 255 - a). So white x white at full alpha is white, black adds
// nothing, ONE keeps old exactly, and a translucent black box takes every
// non-zero channel down by at least one.

#include <algorithm>
#include <cstdint>

namespace orv {

// What one triangle hands its span function. Every field is set by the
// triangle's setup, so none is cleared first.
struct SpanConstants {
    uint32_t source;  // m per channel, 0x00RRGGBB
    uint32_t fd;      // destination factor, 0..255
    int rowWidth;     // pixels in a row of the target
    // Texture addressing in 16.16 texels. The arithmetic wraps modulo 2^32,
    // which the power-of-two wrap of the texture absorbs.
    const uint32_t* texels;
    uint32_t texShift;  // log2 of the texture width
    uint32_t maskX, maskY;
    int originX, originY;  // the pixel where (tx0, ty0) holds
    uint32_t tx0, ty0;
    uint32_t txdx, tydx;  // per pixel to the right
    uint32_t txdy, tydy;  // per pixel down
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

// m = floor(d * fs / 255) per channel.
inline uint32_t WeighSource(uint32_t diffuse, uint32_t fs) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) out |= ((diffuse >> shift & 0xFFu) * fs / 255) << shift;
    return out;
}

// The pixel rule above, one channel at a time.
inline uint32_t BlendReference(uint32_t texel, uint32_t source, uint32_t old, uint32_t fd) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t t = texel >> shift & 0xFFu, m = source >> shift & 0xFFu, o = old >> shift & 0xFFu;
        out |= std::min<uint32_t>(255, t * m / 255 + o * fd / 255) << shift;
    }
    return out;
}

}  // namespace orv
