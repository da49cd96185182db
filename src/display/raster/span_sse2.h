#pragma once

// The SSE2 spans, four pixels at a time on the x86-64 baseline. Pixels past
// the last group of four go through the same code one at a time, so every
// pixel gets the bits the reference loop gives it.

#include <emmintrin.h>

#include <cstdint>

#include "display/raster/polygon_walk.h"
#include "display/raster/span_constants.h"
#include "display/raster/span_lanes.h"

namespace orv {

namespace sse2 {

inline Sse2Lanes Load1(const uint32_t* p) { return {_mm_cvtsi32_si128(static_cast<int>(*p))}; }
inline void Store1(uint32_t* p, Sse2Lanes v) { *p = static_cast<uint32_t>(_mm_cvtsi128_si32(v.v)); }
inline Sse2Lanes Load4(const uint32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void Store4(uint32_t* p, Sse2Lanes v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.v); }

}  // namespace sse2

// Without a texture: new = min(255, m + floor(old * fd / 255)); with fd = 255
// (Add) that is one saturating add of m. Kept for its gain: without it the
// additive box of graphics_bench (AdditiveBox/2) takes 1.5 times as long.
template <bool Add>
class Sse2FlatSpan : public PlainWalk<Sse2FlatSpan<Add>> {
public:
    explicit Sse2FlatSpan(const SpanConstants& k)
        : m_source{_mm_set1_epi32(static_cast<int>(k.source))}, m_fd(Splat16<Sse2Lanes>(static_cast<int>(k.fd))) {}

    Sse2Lanes Pixels(Sse2Lanes old) const { return AddClamped(Add ? old : Weigh(old, m_fd), m_source); }

    void operator()(uint32_t* row, int x0, int x1, int /*y*/) const {
        int x = x0;
        for (; x + 4 <= x1; x += 4) sse2::Store4(row + x, Pixels(sse2::Load4(row + x)));
        for (; x < x1; ++x) sse2::Store1(row + x, Pixels(sse2::Load1(row + x)));
    }

private:
    Sse2Lanes m_source, m_fd;
};

// With a texture: new = min(255, floor(t * m / 255) + floor(old * fd / 255)).
// Add, as above: without it the flash (FlashDiamond/2) takes 1.14 times as
// long and the sparks in the cache (SmallDiamondsInCache/2) 1.09 times.
template <bool Add>
class Sse2TexturedSpan : public PlainWalk<Sse2TexturedSpan<Add>> {
public:
    explicit Sse2TexturedSpan(const SpanConstants& k)
        : m_k(k), m_source(ChannelLanes<Sse2Lanes>(ChannelWords(k.source))),
          m_fd(Splat16<Sse2Lanes>(static_cast<int>(k.fd))) {}

    Sse2Lanes Pixels(Sse2Lanes old, Sse2Lanes texels) const {
        return AddClamped(Add ? old : Weigh(old, m_fd), Weigh(texels, m_source));
    }

    void operator()(uint32_t* row, int x0, int x1, int y) const {
        TexelPos t = TexelPosAt(m_k, x0, y);
        int x = x0;
        for (; x + 4 <= x1; x += 4) {
            const int a = NextTexel(t), b = NextTexel(t), c = NextTexel(t), d = NextTexel(t);
            sse2::Store4(row + x, Pixels(sse2::Load4(row + x), {_mm_set_epi32(d, c, b, a)}));
        }
        for (; x < x1; ++x) sse2::Store1(row + x, Pixels(sse2::Load1(row + x), {_mm_cvtsi32_si128(NextTexel(t))}));
    }

private:
    // The texel at t, stepping t one pixel to the right.
    int NextTexel(TexelPos& t) const {
        const uint32_t texel = m_k.texels[TexelIndex(m_k, t.tx, t.ty)];
        t.tx += m_k.txdx;
        t.ty += m_k.tydx;
        return static_cast<int>(texel);
    }

    SpanConstants m_k;
    Sse2Lanes m_source, m_fd;
};

}  // namespace orv
