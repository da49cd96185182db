#pragma once

// The AVX2 spans, eight pixels at a time, used when the processor has AVX2
// (chosen at run time; the rest of the program keeps to the x86-64
// baseline). The last pixels of a span go through one more group of eight
// lying inside the row, whose lanes outside the span keep their old pixels,
// so every pixel gets exactly the bits the reference loop gives it. That
// group needs rows of at least eight pixels.

#include <immintrin.h>

#include <cstdint>

#include "display/raster/polygon_walk.h"
#include "display/raster/span_constants.h"
#include "display/raster/span_lanes_avx2.h"

namespace orv {

namespace avx2 {

ORV_AVX2 inline Avx2Lanes Load8(const uint32_t* p) { return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))}; }
ORV_AVX2 inline void Store8(uint32_t* p, Avx2Lanes v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.v); }

// Eight set lanes, then eight clear ones: FirstLanes reads its mask out of it.
alignas(64) inline constexpr int32_t kLaneMasks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// Lanes [0, n) set, for 0 <= n <= 8.
ORV_AVX2 inline __m256i FirstLanes(int n) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLaneMasks + 8 - n));
}

// The last group of a span from x to x1 in a row of width >= 8 pixels:
// placed at base so that it ends inside the row, with the span's lanes set
// in inside.
struct LastGroup {
    int base;
    __m256i inside;
};
ORV_AVX2 inline LastGroup LastGroupOf(int x, int x1, int width) {
    if (x > width - 8) [[unlikely]] {
        const int base = width - 8;
        return {base, _mm256_andnot_si256(FirstLanes(x - base), FirstLanes(x1 - base))};
    }
    return {x, FirstLanes(x1 - x)};
}

// fresh in the lanes set in inside, old in the others.
ORV_AVX2 inline Avx2Lanes Select(__m256i inside, Avx2Lanes fresh, Avx2Lanes old) {
    return {_mm256_blendv_epi8(old.v, fresh.v, inside)};
}

// Whether a triangle's constants allow the textured span's shortcuts (see
// Avx2TexturedSpan): under an eighth of a texel per pixel, and every channel
// of m below 255.
inline bool SmallStep(uint32_t step) { return step + 0x2000u <= 0x4000u; }
inline bool Magnified(const SpanConstants& k) { return SmallStep(k.txdx) && SmallStep(k.tydx); }
inline bool OneProduct(const SpanConstants& k) {
    return (k.source & 0xFF) != 0xFF && (k.source >> 8 & 0xFF) != 0xFF && (k.source >> 16 & 0xFF) != 0xFF;
}

// One texel broadcast to every lane.
ORV_AVX2 inline __m256i Broadcast(const uint32_t* texels, uint32_t index) {
    return _mm256_set1_epi32(static_cast<int>(texels[index]));
}

}  // namespace avx2

// The walk for an AVX2 span: the polygon walk, the row walk and the span
// inlined into one function compiled for AVX2.
template <class Span>
struct Avx2Walk {
    ORV_AVX2_WALK static void Walk(const FixedPoint* v, int n, Canvas& target, const SpanConstants& k,
                                   int64_t rowFrom, int64_t rowTo) {
        WalkParts<Span>(v, n, target, k, rowFrom, rowTo);
    }
    void Start(int /*y*/) {}
    void Down() {}
};

// Without a texture: new = min(255, m + floor(old * fd / 255)); with fd = 255
// (Add) that is one saturating add of m. Kept for its gain: without it the
// additive box of graphics_bench (AdditiveBox/0) takes 1.6 times as long.
template <bool Add>
class Avx2FlatSpan : public Avx2Walk<Avx2FlatSpan<Add>> {
public:
    ORV_AVX2 explicit Avx2FlatSpan(const SpanConstants& k)
        : m_source{_mm256_set1_epi32(static_cast<int>(k.source))}, m_fd(Splat16<Avx2Lanes>(static_cast<int>(k.fd))),
          m_width(k.rowWidth) {}

    ORV_AVX2 Avx2Lanes Pixels(Avx2Lanes old) const { return AddClamped(Add ? old : Weigh(old, m_fd), m_source); }

    ORV_AVX2 void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        int x = x0;
        for (; x + 8 <= x1; x += 8) avx2::Store8(row + x, Pixels(avx2::Load8(row + x)));
        if (x < x1) {
            const avx2::LastGroup last = avx2::LastGroupOf(x, x1, m_width);
            const Avx2Lanes old = avx2::Load8(row + last.base);
            avx2::Store8(row + last.base, avx2::Select(last.inside, Pixels(old), old));
        }
    }

private:
    Avx2Lanes m_source, m_fd;
    int m_width;
};

// With a texture: new = min(255, floor(t * m / 255) + floor(old * fd / 255)).
// Three shortcuts, each kept for what graphics_bench shows it gains (the time
// without it, against with it):
//  - Add, as for Avx2FlatSpan: the flash (FlashDiamond/0) 1.3 times.
//  - Magnified: under an eighth of a texel per pixel most groups of eight
//    share one texel, which is then read once: the flash 1.4 times.
//  - OneProduct: with every channel of m below 255, floor(t * m / 255) is the
//    high half of t * (257 * m + 1), one multiplication instead of Weigh's
//    two: the flash 1.25 times, the sparks in the cache
//    (SmallDiamondsInCache/0) 1.06 times.
template <bool Add, bool Magnified, bool OneProduct>
class Avx2TexturedSpan : public Avx2Walk<Avx2TexturedSpan<Add, Magnified, OneProduct>> {
public:
    ORV_AVX2 explicit Avx2TexturedSpan(const SpanConstants& k)
        : m_k(k), m_fd(Splat16<Avx2Lanes>(static_cast<int>(k.fd))),
          m_source(ChannelLanes<Avx2Lanes>(OneProduct ? ChannelWords(k.source, 257, 1) : ChannelWords(k.source))),
          m_maskX(_mm256_set1_epi32(static_cast<int>(k.maskX))),
          m_rowMask(_mm256_set1_epi32(static_cast<int>(k.maskY << k.texShift))),
          m_rowShift(_mm_cvtsi32_si128(16 - static_cast<int>(k.texShift))),
          m_offX(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(k.txdx)), kLaneNumbers())),
          m_offY(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(k.tydx)), kLaneNumbers())),
          m_stepX(_mm256_set1_epi32(static_cast<int>(8 * k.txdx))),
          m_stepY(_mm256_set1_epi32(static_cast<int>(8 * k.tydx))),
          m_downX(_mm256_set1_epi32(static_cast<int>(k.txdy))), m_downY(_mm256_set1_epi32(static_cast<int>(k.tydy))) {}

    ORV_AVX2 void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        TexelLanes at = LanesAt(x0);
        int x = x0;
        for (; x + 8 <= x1; x += 8) {
            avx2::Store8(row + x, Pixels(avx2::Load8(row + x), Fetch(at, 8)));
            at = {_mm256_add_epi32(at.tx, m_stepX), _mm256_add_epi32(at.ty, m_stepY)};
        }
        if (x < x1) {
            const avx2::LastGroup last = avx2::LastGroupOf(x, x1, m_k.rowWidth);
            if (last.base != x) [[unlikely]]
                at = LanesAt(last.base);
            const Avx2Lanes old = avx2::Load8(row + last.base);
            const Avx2Lanes fresh = Pixels(old, Fetch(at, x1 - last.base));
            avx2::Store8(row + last.base, avx2::Select(last.inside, fresh, old));
        }
    }

    // The texel positions of pixels 0..7 of the row, carried down the rows
    // rather than worked out afresh for each.
    ORV_AVX2 void Start(int y) {
        const TexelPos t = TexelPosAt(m_k, 0, y);
        m_rowX = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(t.tx)), m_offX);
        m_rowY = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(t.ty)), m_offY);
    }
    ORV_AVX2 void Down() {
        m_rowX = _mm256_add_epi32(m_rowX, m_downX);
        m_rowY = _mm256_add_epi32(m_rowY, m_downY);
    }

private:
    // The texel positions of eight pixels side by side.
    struct TexelLanes {
        __m256i tx, ty;
    };

    ORV_AVX2 static __m256i kLaneNumbers() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }

    // The texel positions of pixels x..x+7 of the row.
    ORV_AVX2 TexelLanes LanesAt(int x) const {
        const uint32_t dx = static_cast<uint32_t>(x);
        return {_mm256_add_epi32(m_rowX, _mm256_set1_epi32(static_cast<int>(dx * m_k.txdx))),
                _mm256_add_epi32(m_rowY, _mm256_set1_epi32(static_cast<int>(dx * m_k.tydx)))};
    }

    // The texels at lanes [0, count) of at, wrapped; the other lanes are left
    // undefined. Lane by lane, the indices go through memory and each texel
    // is broadcast and blended into its lane, which beats both the hardware
    // gather and lane inserts on the processors at hand.
    ORV_AVX2 Avx2Lanes Fetch(const TexelLanes& at, int count) const {
        const __m256i column = _mm256_and_si256(_mm256_srli_epi32(at.tx, 16), m_maskX);
        // The row's first texel, ty >> 16 << texShift, in one shift: no
        // surface is wider than 2^16 texels.
        const __m256i rowStart = _mm256_and_si256(_mm256_srl_epi32(at.ty, m_rowShift), m_rowMask);
        const __m256i index = _mm256_or_si256(rowStart, column);
        if (Magnified) {
            const __m256i first = _mm256_permutevar8x32_epi32(index, _mm256_setzero_si256());
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(index, first)) == -1)
                return {avx2::Broadcast(m_k.texels, static_cast<uint32_t>(_mm256_cvtsi256_si32(index)))};
        }
        alignas(32) uint32_t lane[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane), index);
        const uint32_t* texels = m_k.texels;
        __m256i t = _mm256_castsi128_si256(_mm_cvtsi32_si128(static_cast<int>(texels[lane[0]])));
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[1]), 0x02);
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[2]), 0x04);
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[3]), 0x08);
        if (count <= 4) return {t};
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[4]), 0x10);
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[5]), 0x20);
        t = _mm256_blend_epi32(t, avx2::Broadcast(texels, lane[6]), 0x40);
        return {_mm256_blend_epi32(t, avx2::Broadcast(texels, lane[7]), 0x80)};
    }

    ORV_AVX2 Avx2Lanes Pixels(Avx2Lanes old, Avx2Lanes texels) const {
        const Avx2Lanes kept = Add ? old : Weigh(old, m_fd);
        return AddClamped(kept, OneProduct ? WeighByProduct(texels, m_source) : Weigh(texels, m_source));
    }

    SpanConstants m_k;
    Avx2Lanes m_fd;
    Avx2Lanes m_source;  // m per channel, or 257 * m + 1 for OneProduct
    __m256i m_maskX, m_rowMask;
    __m128i m_rowShift;
    __m256i m_offX, m_offY;    // lane i: i pixels to the right
    __m256i m_stepX, m_stepY;  // eight pixels to the right
    __m256i m_downX, m_downY;  // one pixel down
    __m256i m_rowX, m_rowY;    // lane i: pixel i of the row
};

}  // namespace orv
