#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/numeric.h"

namespace orv {

// Inline forms of the checked helpers for the update's hot loop. They give the
// same results; on the failure path they defer to base/numeric, which raises
// the failure with its usual message.

// Nearest integer, ties to even, for a value known to lie well inside int32.
// On x86-64 one conversion in the current rounding mode does it, and the show
// never leaves the default mode (nearest, ties to even); elsewhere
// std::nearbyint.
inline int RoundToInt(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v));
#else
    return static_cast<int>(std::nearbyint(v));
#endif
}

// Nearest integer, ties to even, into 16 bits. On x86-64 a NaN, an infinity or
// anything outside int32 converts to INT32_MIN, outside the range, so every
// value that does not fit goes on to Round16, which raises the failure.
inline int16_t Store16(double v) {
#if defined(__SSE2__)
    const int r = RoundToInt(v);
#else
    const double d = std::nearbyint(v);
    const int r = d >= -32768.0 && d <= 32767.0 ? static_cast<int>(d) : INT32_MIN;
#endif
    if (r >= -32768 && r <= 32767) return static_cast<int16_t>(r);
    return Round16(v);
}

inline int16_t Fit16(int v) {
    if (v >= -32768 && v <= 32767) return static_cast<int16_t>(v);
    return Check16(v);
}

// A cell moved by a tenth of its velocity: rounded(x + v / 10). A product with
// the double nearest 0.1 gives the same integer for every pair of 16-bit
// values (checked over all 2^32 of them): its relative error, a quarter of
// an ulp, cannot move an exact half, and every other value lies at least a
// tenth from a half. A multiplication is far cheaper than the division.
inline int16_t MoveCell(int16_t x, int16_t v) { return Store16(x + v * 0.1); }

}  // namespace orv
