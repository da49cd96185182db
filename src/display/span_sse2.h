#pragma once

// The fast spans on four pixels at a time with SSE2, the x86-64 baseline.
// Pixels past the last group of four go through the same code one at a time,
// so every pixel gets the bits the reference loop gives it.

#include <emmintrin.h>

#include <cstdint>

#include "display/polygon_walk.h"
#include "display/span_constants.h"

namespace orv {

namespace sse2 {

// floor(x / 255) = ((x + 1) * 257) >> 16 in each 16-bit lane, for x + 1 already
// formed; exact for x <= 65534.
inline __m128i Div255Plus1(__m128i x1) { return _mm_mulhi_epu16(x1, _mm_set1_epi16(257)); }

// The three colour channels of a pixel 0x00RRGGBB spread over the lanes of two
// unpacked pixels (blue, green, red, padding), padding lanes zero.
inline __m128i ChannelLanes(uint32_t pixel) {
    const short b = static_cast<short>(pixel & 0xFF), g = static_cast<short>(pixel >> 8 & 0xFF),
                r = static_cast<short>(pixel >> 16 & 0xFF);
    return _mm_set_epi16(0, r, g, b, 0, r, g, b);
}

inline __m128i PixelMask() { return _mm_set1_epi32(0x00FFFFFF); }

inline __m128i Load1(const uint32_t* p) { return _mm_cvtsi32_si128(static_cast<int>(*p)); }
inline void Store1(uint32_t* p, __m128i v) { *p = static_cast<uint32_t>(_mm_cvtsi128_si32(v)); }
inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// floor(v * f / 255) for the bytes of v, f in every 16-bit lane.
inline __m128i Weigh(__m128i v, __m128i f) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i lo = Div255Plus1(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), f), one));
    const __m128i hi = Div255Plus1(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), f), one));
    return _mm_packus_epi16(lo, hi);
}

}  // namespace sse2

// Without a texture: new = min(255, m + floor(old * fd / 255)); with fd = 255
// (Add) that is one saturating add of m.
template <bool Add>
class FastFlatSpan : public PlainRows<FastFlatSpan<Add>> {
public:
    explicit FastFlatSpan(const SpanConstants& k)
        : m_source(_mm_set1_epi32(static_cast<int>(k.source))), m_fd(_mm_set1_epi16(static_cast<short>(k.fd))) {}
    __m128i Pixels(__m128i old) const {
        const __m128i kept = Add ? old : sse2::Weigh(old, m_fd);
        return _mm_and_si128(_mm_adds_epu8(kept, m_source), sse2::PixelMask());
    }
    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        int x = x0;
        for (; x + 4 <= x1; x += 4) sse2::Store4(row + x, Pixels(sse2::Load4(row + x)));
        for (; x < x1; ++x) sse2::Store1(row + x, Pixels(sse2::Load1(row + x)));
    }

private:
    __m128i m_source;
    __m128i m_fd;
};

// With a texture: new = min(255, floor(t * m / 255) + floor(old * fd / 255)).
template <bool Add>
class FastTexturedSpan : public PlainRows<FastTexturedSpan<Add>> {
public:
    explicit FastTexturedSpan(const SpanConstants& k)
        : m_k(k), m_source(sse2::ChannelLanes(k.source)), m_fd(_mm_set1_epi16(static_cast<short>(k.fd))) {}

    __m128i Pixels(__m128i old, __m128i texels) const {
        const __m128i kept = Add ? old : sse2::Weigh(old, m_fd);
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
        const __m128i lo =
            sse2::Div255Plus1(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), m_source), one));
        const __m128i hi =
            sse2::Div255Plus1(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), m_source), one));
        return _mm_and_si128(_mm_adds_epu8(kept, _mm_packus_epi16(lo, hi)), sse2::PixelMask());
    }

    void operator()(uint32_t* row, int x0, int x1, int y) const {
        TexelPos t = TexelPosAt(m_k, x0, y);
        const auto next = [&]() {
            const uint32_t texel = m_k.texels[TexelIndex(m_k, t.tx, t.ty)];
            t.tx += m_k.txdx;
            t.ty += m_k.tydx;
            return static_cast<int>(texel);
        };
        int x = x0;
        for (; x + 4 <= x1; x += 4) {
            const int a = next(), b = next(), c = next(), d = next();
            sse2::Store4(row + x, Pixels(sse2::Load4(row + x), _mm_set_epi32(d, c, b, a)));
        }
        for (; x < x1; ++x) sse2::Store1(row + x, Pixels(sse2::Load1(row + x), _mm_cvtsi32_si128(next())));
    }

private:
    SpanConstants m_k;
    __m128i m_source;
    __m128i m_fd;
};

}  // namespace orv
