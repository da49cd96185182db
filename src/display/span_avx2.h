#pragma once

// The fast spans on eight pixels at a time with AVX2, used when the processor
// has it (chosen at run time; the rest of the program keeps to the x86-64
// baseline). The last pixels of a span go through one more group of eight
// lying inside the row, whose lanes outside the span keep their old pixels,
// so every pixel gets exactly the bits the reference loop gives it.

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "display/polygon_walk.h"
#include "display/span_constants.h"

#define ORV_AVX2 __attribute__((target("avx2")))
// A span's pixel loop is inlined into its row loop.
#define ORV_AVX2_INLINE __attribute__((target("avx2"), always_inline))

namespace orv {

namespace avx2 {

// floor(x / 255) = ((x + 1) * 257) >> 16, for x + 1 already formed.
ORV_AVX2_INLINE inline __m256i Div255Plus1(__m256i x1) { return _mm256_mulhi_epu16(x1, _mm256_set1_epi16(257)); }

// Blue, green, red, padding of a pixel as the 16-bit lanes of an unpacked
// pixel, each channel c as c * times + plus (which must stay below 2^16).
inline uint64_t ChannelWords(uint32_t pixel, uint64_t times = 1, uint64_t plus = 0) {
    const auto word = [&](int shift) { return (pixel >> shift & 0xFF) * times + plus; };
    return word(0) | word(8) << 16 | word(16) << 32;
}

ORV_AVX2_INLINE inline __m256i Load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
ORV_AVX2_INLINE inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// floor(v * f / 255) for the bytes of v, each by the factor in its 16-bit lane.
ORV_AVX2_INLINE inline __m256i Weigh(__m256i v, __m256i f) {
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
    const __m256i lo = Div255Plus1(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), f), one));
    const __m256i hi = Div255Plus1(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), f), one));
    return _mm256_packus_epi16(lo, hi);
}

// Eight set lanes, then eight clear ones: FirstLanes reads its mask out of it.
alignas(64) inline constexpr int32_t kLaneMasks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// Lanes [0, n) set, for 0 <= n <= 8.
ORV_AVX2_INLINE inline __m256i FirstLanes(int n) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneMasks + 8 - n));
}

// The last group of a span from x to x1 in a row of width pixels: placed at
// base so that it ends inside the row, with the span's lanes set in inside.
struct LastGroup {
    int base;
    __m256i inside;
};
ORV_AVX2_INLINE inline LastGroup LastGroupOf(int x, int x1, int width) {
    if (x > width - 8) [[unlikely]] {
        const int base = width - 8;
        return {base, _mm256_andnot_si256(FirstLanes(x - base), FirstLanes(x1 - base))};
    }
    return {x, FirstLanes(x1 - x)};
}

// The rows from..to of a polygon part, each row's covered pixels handed to
// fill(row, x0, x1, y); inlined into the span's own row loop, which holds the
// span's constants in registers across all its rows.
template <class Fill>
ORV_AVX2_INLINE inline void ForRows(Surface& target, EdgeStepper& leftEdge, EdgeStepper& rightEdge, int64_t from,
                                    int64_t to, const Fill& fill) {
    // The steppers in registers while the rows are filled.
    EdgeStepper left = leftEdge, right = rightEdge;
    const int64_t width = target.Width();
    for (int64_t y = from; y < to; ++y) {
        const int64_t x0 = std::max<int64_t>(left.X(), 0);
        const int64_t x1 = std::min<int64_t>(right.X(), width);
        if (x0 < x1)
            fill(target.Row(static_cast<int>(y)), static_cast<int>(x0), static_cast<int>(x1), static_cast<int>(y));
        left.Step();
        right.Step();
    }
    leftEdge = left;
    rightEdge = right;
}

}  // namespace avx2

// Without a texture: new = min(255, m + floor(old * fd / 255)); with fd = 255
// (Add) that is one saturating add of m.
template <bool Add>
class Avx2FlatSpan {
public:
    explicit Avx2FlatSpan(const SpanConstants& k) : m_source(k.source), m_fd(k.fd), m_width(k.rowWidth) {}

    ORV_AVX2 void Rows(Surface& target, EdgeStepper& left, EdgeStepper& right, int64_t from, int64_t to) const {
        const __m256i source = _mm256_set1_epi32(static_cast<int>(m_source));
        const __m256i fd = _mm256_set1_epi16(static_cast<short>(m_fd)), mask = _mm256_set1_epi32(0x00FFFFFF);
        const int width = m_width;
        const auto pixels = [&](__m256i old) ORV_AVX2_INLINE {
            const __m256i kept = Add ? old : avx2::Weigh(old, fd);
            return _mm256_and_si256(_mm256_adds_epu8(kept, source), mask);
        };
        avx2::ForRows(target, left, right, from, to, [&](uint32_t* row, int x0, int x1, int) ORV_AVX2_INLINE {
            int x = x0;
            for (; x + 8 <= x1; x += 8) avx2::Store8(row + x, pixels(avx2::Load8(row + x)));
            if (x < x1) {
                // Only the span's lanes of the last group change.
                const avx2::LastGroup last = avx2::LastGroupOf(x, x1, width);
                const __m256i old = avx2::Load8(row + last.base);
                avx2::Store8(row + last.base, _mm256_blendv_epi8(old, pixels(old), last.inside));
            }
        });
    }

private:
    uint32_t m_source, m_fd;
    int m_width;
};

namespace avx2 {

// Under an eighth of a texel per pixel: most groups of eight share a texel.
inline bool SmallStep(uint32_t step) { return step + 0x2000u <= 0x4000u; }

// The textured pixel rule new = min(255, floor(t * m / 255) + floor(old * fd / 255))
// on eight pixels, with the triangle's constants held in registers.
template <bool Add>
class TexturedPixels {
public:
    // sourceWords and productWords as ChannelWords gives them for m, and for
    // 257 * m + 1 when OneProduct holds.
    ORV_AVX2_INLINE TexturedPixels(const SpanConstants& k, uint64_t sourceWords, uint64_t productWords)
        : m_texels(k.texels),
          m_maskX(_mm256_set1_epi32(static_cast<int>(k.maskX))),
          m_rowMask(_mm256_set1_epi32(static_cast<int>(k.maskY << k.texShift))),
          m_rowShift(_mm_cvtsi32_si128(16 - static_cast<int>(k.texShift))),
          m_source(_mm256_set1_epi64x(static_cast<long long>(sourceWords))),
          m_sourceProduct(_mm256_set1_epi64x(static_cast<long long>(productWords))),
          m_fd(_mm256_set1_epi16(static_cast<short>(k.fd))) {}

    // The texels at the positions (tx, ty) of lanes [0, count), wrapped;
    // the other lanes are left undefined. Where a magnified texture gives
    // all eight lanes one texel, it is read once; otherwise lane by lane:
    // the indices go through memory, and each texel is loaded by a
    // broadcast and blended into its lane, which beats both the hardware
    // gather and lane inserts on the processors at hand.
    template <bool Magnified>
    ORV_AVX2_INLINE __m256i Fetch(__m256i tx, __m256i ty, int count) const {
        const __m256i ix = _mm256_and_si256(_mm256_srli_epi32(tx, 16), m_maskX);
        // The row's first texel, ty >> 16 << texShift, in one shift: no
        // surface is wider than 2^16 texels.
        const __m256i rowStart = _mm256_and_si256(_mm256_srl_epi32(ty, m_rowShift), m_rowMask);
        const __m256i index = _mm256_or_si256(rowStart, ix);
        if (Magnified) {
            const __m256i first = _mm256_permutevar8x32_epi32(index, _mm256_setzero_si256());
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(index, first)) == -1)
                return _mm256_set1_epi32(static_cast<int>(m_texels[_mm256_cvtsi256_si32(index)]));
        }
        alignas(32) uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        const auto texel = [&](int lane) ORV_AVX2_INLINE {
            return _mm256_set1_epi32(static_cast<int>(m_texels[at[lane]]));
        };
        __m256i t = _mm256_castsi128_si256(_mm_cvtsi32_si128(static_cast<int>(m_texels[at[0]])));
        t = _mm256_blend_epi32(t, texel(1), 0x02);
        t = _mm256_blend_epi32(t, texel(2), 0x04);
        t = _mm256_blend_epi32(t, texel(3), 0x08);
        if (count <= 4) return t;
        t = _mm256_blend_epi32(t, texel(4), 0x10);
        t = _mm256_blend_epi32(t, texel(5), 0x20);
        t = _mm256_blend_epi32(t, texel(6), 0x40);
        return _mm256_blend_epi32(t, texel(7), 0x80);
    }

    // With every channel of m below 255, floor(t * m / 255) is the high half
    // of t * (257 * m + 1): exact for all t and m < 255.
    static bool OneProduct(uint32_t source) {
        return (source & 0xFF) != 0xFF && (source >> 8 & 0xFF) != 0xFF && (source >> 16 & 0xFF) != 0xFF;
    }

    template <bool OneProduct>
    ORV_AVX2_INLINE __m256i Blend(__m256i old, __m256i t) const {
        const __m256i kept = Add ? old : Weigh(old, m_fd);
        __m256i weighed;
        if (OneProduct) {
            const __m256i zero = _mm256_setzero_si256();
            weighed = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(t, zero), m_sourceProduct),
                                          _mm256_mulhi_epu16(_mm256_unpackhi_epi8(t, zero), m_sourceProduct));
        } else {
            weighed = Weigh(t, m_source);
        }
        return _mm256_and_si256(_mm256_adds_epu8(kept, weighed), _mm256_set1_epi32(0x00FFFFFF));
    }

private:
    const uint32_t* m_texels;
    __m256i m_maskX, m_rowMask;
    __m128i m_rowShift;
    __m256i m_source, m_sourceProduct, m_fd;
};

}  // namespace avx2

// With a texture: new = min(255, floor(t * m / 255) + floor(old * fd / 255)).
template <bool Add>
class Avx2TexturedSpan {
public:
    explicit Avx2TexturedSpan(const SpanConstants& k)
        : m_k(k),
          m_magnified(avx2::SmallStep(k.txdx) && avx2::SmallStep(k.tydx)),
          m_oneProduct(avx2::TexturedPixels<Add>::OneProduct(k.source)),
          m_sourceWords(avx2::ChannelWords(k.source)),
          m_productWords(m_oneProduct ? avx2::ChannelWords(k.source, 257, 1) : 0) {
        for (uint32_t i = 0; i < 8; ++i) {
            m_offX[i] = i * k.txdx;
            m_offY[i] = i * k.tydx;
        }
    }

    ORV_AVX2 void Rows(Surface& target, EdgeStepper& left, EdgeStepper& right, int64_t from, int64_t to) const {
        if (from >= to) return;
        if (m_oneProduct) {
            if (m_magnified)
                RowsOf<true, true>(target, left, right, from, to);
            else
                RowsOf<false, true>(target, left, right, from, to);
        } else if (m_magnified) {
            RowsOf<true, false>(target, left, right, from, to);
        } else {
            RowsOf<false, false>(target, left, right, from, to);
        }
    }

private:
    // The row loop, with the texel position at each row's start carried down
    // the rows instead of worked out afresh.
    template <bool Magnified, bool OneProduct>
    ORV_AVX2_INLINE void RowsOf(Surface& target, EdgeStepper& leftEdge, EdgeStepper& rightEdge, int64_t from,
                                int64_t to) const {
        const SpanConstants k = m_k;
        const avx2::TexturedPixels<Add> texture(k, m_sourceWords, m_productWords);
        const __m256i offX = avx2::Load8(m_offX), offY = avx2::Load8(m_offY);
        const __m256i stepX = _mm256_set1_epi32(static_cast<int>(8 * k.txdx));
        const __m256i stepY = _mm256_set1_epi32(static_cast<int>(8 * k.tydx));
        EdgeStepper left = leftEdge, right = rightEdge;
        const int width = k.rowWidth;
        uint32_t* row = target.Row(static_cast<int>(from));
        // The texel positions of pixels 0..7 of the row, modulo 2^32.
        const TexelPos start = TexelPosAt(k, 0, static_cast<int>(from));
        __m256i rowX = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start.tx)), offX);
        __m256i rowY = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start.ty)), offY);
        const __m256i downX = _mm256_set1_epi32(static_cast<int>(k.txdy));
        const __m256i downY = _mm256_set1_epi32(static_cast<int>(k.tydy));
        for (int64_t y = from; y < to;
             ++y, row += width, rowX = _mm256_add_epi32(rowX, downX), rowY = _mm256_add_epi32(rowY, downY)) {
            const int x0 = static_cast<int>(std::max<int64_t>(left.X(), 0));
            const int x1 = static_cast<int>(std::min<int64_t>(right.X(), width));
            left.Step();
            right.Step();
            if (x0 >= x1) continue;
            const auto lanesAt = [&](int x, __m256i& tx, __m256i& ty) ORV_AVX2_INLINE {
                const uint32_t dx = static_cast<uint32_t>(x);
                tx = _mm256_add_epi32(rowX, _mm256_set1_epi32(static_cast<int>(dx * k.txdx)));
                ty = _mm256_add_epi32(rowY, _mm256_set1_epi32(static_cast<int>(dx * k.tydx)));
            };
            __m256i tx, ty;
            lanesAt(x0, tx, ty);
            int x = x0;
            for (; x + 8 <= x1; x += 8) {
                avx2::Store8(row + x,
                             texture.template Blend<OneProduct>(avx2::Load8(row + x), texture.template Fetch<Magnified>(tx, ty, 8)));
                tx = _mm256_add_epi32(tx, stepX);
                ty = _mm256_add_epi32(ty, stepY);
            }
            if (x < x1) {
                // Only the span's lanes of the last group change.
                const avx2::LastGroup last = avx2::LastGroupOf(x, x1, width);
                if (last.base != x) [[unlikely]]
                    lanesAt(last.base, tx, ty);
                const __m256i old = avx2::Load8(row + last.base);
                const __m256i t = texture.template Fetch<Magnified>(tx, ty, x1 - last.base);
                avx2::Store8(row + last.base,
                             _mm256_blendv_epi8(old, texture.template Blend<OneProduct>(old, t), last.inside));
            }
        }
        leftEdge = left;
        rightEdge = right;
    }

    SpanConstants m_k;
    bool m_magnified, m_oneProduct;
    uint64_t m_sourceWords, m_productWords;
    alignas(32) uint32_t m_offX[8];
    alignas(32) uint32_t m_offY[8];
};

}  // namespace orv
