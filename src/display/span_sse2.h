#pragma once

// The fast spans: the arithmetic of span_kernels.h on four pixels at a time
// with SSE2, the x86-64 baseline. Pixels past the last group of four go
// through the same code one at a time, so every pixel gets identical bits.

#include <emmintrin.h>

#include <cstdint>

#include "display/span_kernels.h"

namespace orv {

namespace sse2 {

// floor(x / 255) in each 16-bit lane, exact for x <= 65534.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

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

// Runs op on groups of four pixels, then on the rest one by one.
template <class Op>
inline void ForPixels(uint32_t* row, int x0, int x1, const Op& op) {
    int x = x0;
    for (; x + 4 <= x1; x += 4) Store4(row + x, op(Load4(row + x), 4));
    for (; x < x1; ++x) Store1(row + x, op(Load1(row + x), 1));
}

}  // namespace sse2

// new = min(255, old + floor(d * fs / 255)): one saturating add.
class FastFlatAddSpan {
public:
    explicit FastFlatAddSpan(const SpanConstants& k) {
        uint32_t term = 0;
        for (int shift = 0; shift < 24; shift += 8) term |= ((k.colour >> shift & 0xFFu) * k.fs / 255) << shift;
        m_term = _mm_set1_epi32(static_cast<int>(term));
    }
    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        const __m128i term = m_term, mask = sse2::PixelMask();
        sse2::ForPixels(row, x0, x1, [&](__m128i old, int) { return _mm_and_si128(_mm_adds_epu8(old, term), mask); });
    }

private:
    __m128i m_term;
};

// new = floor((d * fs + old * fd) / 255) with fs + fd = 255, so nothing saturates.
class FastFlatMixSpan {
public:
    explicit FastFlatMixSpan(const SpanConstants& k)
        : m_source(_mm_mullo_epi16(sse2::ChannelLanes(k.colour), _mm_set1_epi16(static_cast<short>(k.fs)))),
          m_fd(_mm_set1_epi16(static_cast<short>(k.fd))) {}
    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        const __m128i source = m_source, fd = m_fd, zero = _mm_setzero_si128(), mask = sse2::PixelMask();
        sse2::ForPixels(row, x0, x1, [&](__m128i old, int) {
            const __m128i lo = sse2::Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), fd), source));
            const __m128i hi = sse2::Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), fd), source));
            return _mm_and_si128(_mm_packus_epi16(lo, hi), mask);
        });
    }

private:
    __m128i m_source;
    __m128i m_fd;
};

// Texture x diffuse, then added (Add = true) or mixed with fs + fd = 255.
template <bool Add>
class FastTexturedSpan {
public:
    explicit FastTexturedSpan(const SpanConstants& k)
        : m_k(k),
          m_diffuse(sse2::ChannelLanes(k.colour)),
          m_fs(_mm_set1_epi16(static_cast<short>(k.fs))),
          m_fd(_mm_set1_epi16(static_cast<short>(k.fd))) {}

    void operator()(uint32_t* row, int x0, int x1, int y) const {
        const __m128i diffuse = m_diffuse, fs = m_fs, fd = m_fd, zero = _mm_setzero_si128(),
                      mask = sse2::PixelMask();
        const uint32_t* const texels = m_k.texels;
        const uint32_t dx = m_k.txdx, dy = m_k.tydx;
        TexelPos t = TexelPosAt(m_k, x0, y);
        const auto next = [&]() {
            const uint32_t texel = texels[TexelIndex(m_k, t.tx, t.ty)];
            t.tx += dx;
            t.ty += dy;
            return static_cast<int>(texel);
        };
        const auto blend = [&](__m128i old, __m128i lo, __m128i hi) {
            // c = floor(t * d / 255) per channel.
            lo = sse2::Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(lo, zero), diffuse));
            hi = sse2::Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(hi, zero), diffuse));
            if constexpr (Add) {
                lo = sse2::Div255(_mm_mullo_epi16(lo, fs));
                hi = sse2::Div255(_mm_mullo_epi16(hi, fs));
                return _mm_and_si128(_mm_adds_epu8(old, _mm_packus_epi16(lo, hi)), mask);
            } else {
                lo = sse2::Div255(_mm_add_epi16(_mm_mullo_epi16(lo, fs), _mm_mullo_epi16(_mm_unpacklo_epi8(old, zero), fd)));
                hi = sse2::Div255(_mm_add_epi16(_mm_mullo_epi16(hi, fs), _mm_mullo_epi16(_mm_unpackhi_epi8(old, zero), fd)));
                return _mm_and_si128(_mm_packus_epi16(lo, hi), mask);
            }
        };
        int x = x0;
        for (; x + 4 <= x1; x += 4) {
            const int a = next(), b = next(), c = next(), d = next();
            const __m128i lo = _mm_set_epi32(0, 0, b, a), hi = _mm_set_epi32(0, 0, d, c);
            sse2::Store4(row + x, blend(sse2::Load4(row + x), lo, hi));
        }
        for (; x < x1; ++x) {
            const __m128i texel = _mm_cvtsi32_si128(next());
            sse2::Store1(row + x, blend(sse2::Load1(row + x), texel, zero));
        }
    }

private:
    SpanConstants m_k;
    __m128i m_diffuse;
    __m128i m_fs;
    __m128i m_fd;
};

}  // namespace orv
