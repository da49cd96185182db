#pragma once

// The lane operations of span_lanes.h on eight pixels in an AVX2 register,
// x86 only.
//
// The vectors are wrapped in structs: a bare 256-bit vector passed to a
// function template compiled for the x86-64 baseline draws an ABI warning,
// though every such call is inlined into AVX2 code (see ORV_AVX2_WALK).

#include <immintrin.h>

#include <cstdint>

#include "display/raster/span_lanes.h"

// Code on AVX2 registers, called from AVX2 code only.
#define ORV_AVX2 __attribute__((target("avx2")))
// The entry of an AVX2 row walk: everything it calls, the shared templates
// included, is inlined into it and so compiled for AVX2.
#define ORV_AVX2_WALK __attribute__((target("avx2"), flatten))

namespace orv {

struct Avx2Lanes {
    __m256i v;
};

template <>
ORV_AVX2 inline Avx2Lanes Splat16<Avx2Lanes>(int value) {
    return {_mm256_set1_epi16(static_cast<short>(value))};
}

ORV_AVX2 inline Avx2Lanes WidenLow(Avx2Lanes a) { return {_mm256_unpacklo_epi8(a.v, _mm256_setzero_si256())}; }

ORV_AVX2 inline Avx2Lanes WidenHigh(Avx2Lanes a) { return {_mm256_unpackhi_epi8(a.v, _mm256_setzero_si256())}; }

ORV_AVX2 inline Avx2Lanes Narrow(Avx2Lanes lo, Avx2Lanes hi) { return {_mm256_packus_epi16(lo.v, hi.v)}; }

ORV_AVX2 inline Avx2Lanes Add16(Avx2Lanes a, Avx2Lanes b) { return {_mm256_add_epi16(a.v, b.v)}; }

ORV_AVX2 inline Avx2Lanes MulLow16(Avx2Lanes a, Avx2Lanes b) { return {_mm256_mullo_epi16(a.v, b.v)}; }

ORV_AVX2 inline Avx2Lanes MulHigh16(Avx2Lanes a, Avx2Lanes b) { return {_mm256_mulhi_epu16(a.v, b.v)}; }

template <>
ORV_AVX2 inline Avx2Lanes ChannelLanes<Avx2Lanes>(uint64_t words) {
    return {_mm256_set1_epi64x(static_cast<long long>(words))};
}

ORV_AVX2 inline Avx2Lanes AddClamped(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_and_si256(_mm256_adds_epu8(a.v, b.v), _mm256_set1_epi32(0x00FFFFFF))};
}

}  // namespace orv
