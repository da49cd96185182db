#pragma once

// The byte arithmetic of the pixel rule, written once for every vector width:
// Sse2Lanes holds four pixels in an SSE2 register (on WebAssembly, the
// compiler's SSE2 header maps it onto 128-bit SIMD), Avx2Lanes eight
// (span_lanes_avx2.h), and each offers the same few lane operations, so
// Div255Plus1 and Weigh below serve both.

#include <emmintrin.h>

#include <cstdint>

namespace orv {

struct Sse2Lanes {
    __m128i v;
};

// Every 16-bit lane set to value.
template <class L>
L Splat16(int value);
template <>
inline Sse2Lanes Splat16<Sse2Lanes>(int value) {
    return {_mm_set1_epi16(static_cast<short>(value))};
}

// The low or high 8 bytes of each 128-bit half, widened to 16-bit lanes.
inline Sse2Lanes WidenLow(Sse2Lanes a) { return {_mm_unpacklo_epi8(a.v, _mm_setzero_si128())}; }
inline Sse2Lanes WidenHigh(Sse2Lanes a) { return {_mm_unpackhi_epi8(a.v, _mm_setzero_si128())}; }

// 16-bit lanes of WidenLow and WidenHigh back to bytes, saturated.
inline Sse2Lanes Narrow(Sse2Lanes lo, Sse2Lanes hi) { return {_mm_packus_epi16(lo.v, hi.v)}; }

inline Sse2Lanes Add16(Sse2Lanes a, Sse2Lanes b) { return {_mm_add_epi16(a.v, b.v)}; }

// The low and the high 16 bits of each 16-bit product, unsigned.
inline Sse2Lanes MulLow16(Sse2Lanes a, Sse2Lanes b) { return {_mm_mullo_epi16(a.v, b.v)}; }
inline Sse2Lanes MulHigh16(Sse2Lanes a, Sse2Lanes b) { return {_mm_mulhi_epu16(a.v, b.v)}; }

// floor(x / 255) = ((x + 1) * 257) >> 16 in each 16-bit lane, for x + 1 already
// formed; exact for x <= 65534.
template <class L>
L Div255Plus1(const L& x1) {
    return MulHigh16(x1, Splat16<L>(257));
}

// floor(v * f / 255) for the bytes of v, each by the factor in its 16-bit lane
// of f.
template <class L>
L Weigh(const L& v, const L& f) {
    const L one = Splat16<L>(1);
    return Narrow(Div255Plus1(Add16(MulLow16(WidenLow(v), f), one)),
                  Div255Plus1(Add16(MulLow16(WidenHigh(v), f), one)));
}

// Weigh for factors m < 255 given as p = 257 * m + 1 in each 16-bit lane:
// floor(v * m / 255) is then the high half of v * p, exact for all v.
template <class L>
L WeighByProduct(const L& v, const L& p) {
    return Narrow(MulHigh16(WidenLow(v), p), MulHigh16(WidenHigh(v), p));
}

// Blue, green, red, padding of a pixel as the 16-bit lanes of an unpacked
// pixel, each channel c as c * times + plus (which must stay below 2^16).
inline uint64_t ChannelWords(uint32_t pixel, uint64_t times = 1, uint64_t plus = 0) {
    const uint64_t b = pixel & 0xFF, g = pixel >> 8 & 0xFF, r = pixel >> 16 & 0xFF;
    return (b * times + plus) | (g * times + plus) << 16 | (r * times + plus) << 32;
}

// ChannelWords in every pixel's lanes, as Weigh takes its factors.
template <class L>
L ChannelLanes(uint64_t words);
template <>
inline Sse2Lanes ChannelLanes<Sse2Lanes>(uint64_t words) {
    return {_mm_set1_epi64x(static_cast<long long>(words))};
}

// The pixel rule's last step, min(255, a + b) per byte, the padding byte
// cleared.
inline Sse2Lanes AddClamped(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_and_si128(_mm_adds_epu8(a.v, b.v), _mm_set1_epi32(0x00FFFFFF))};
}

}  // namespace orv
