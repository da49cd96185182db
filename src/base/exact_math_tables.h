#pragma once

#include <cstdint>

// The constants of Sin, Cos and Atan, computed and rounded to nearest by
// tools/math/make_tables.py (exact_math_tables.cpp is its output).
namespace orv::exact_math {

extern const double kTwoOverPi;  // RN(2/pi)

// pi/2 = C1 + C2 + C3h + C3l + delta, |delta| <= kPiOver2Delta. C1 and C2 have
// 33 significant bits, C3h 33 and C3l 18, so k times each is exact for |k| < 2^20.
extern const double kPiOver2C1, kPiOver2C2, kPiOver2C3h, kPiOver2C3l, kPiOver2Delta;

// pi/2 as a double-double.
extern const double kPiOver2Hi, kPiOver2Lo;

// Taylor coefficients, rounded: (sin z - z) / z^3 = sum kSinCoeffs[n] z^(2n),
// (cos z - 1 + z^2/2) / z^4 = sum kCosCoeffs[n] z^(2n),
// (atan z - z) / z^3 = sum kAtanCoeffs[n] z^(2n).
extern const double kSinCoeffs[5];
extern const double kCosCoeffs[4];
extern const double kAtanCoeffs[6];

// sin(j/128) and cos(j/128) for j = 0..101, each as hi + lo, and the heads
// of dd::Split of the two hi: {sin hi, sin lo, cos hi, cos lo, sin head, cos head}.
extern const double kSinCosTable[102][6];

// atan(i/128) for i = 0..128 and pi/2 - atan(i/128), each as hi + lo:
// {atan hi, atan lo, pi/2 - atan hi, pi/2 - atan lo}.
extern const double kAtanTable[129][4];

// The bits of 2/pi and of pi/2 - 1 after the binary point, 32 to a word,
// most significant first, truncated.
extern const uint32_t kTwoOverPiBits[128];
extern const uint32_t kPiOver2FractionBits[80];

}  // namespace orv::exact_math
