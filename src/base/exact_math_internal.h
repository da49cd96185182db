#pragma once

#include "base/exact_math_fixed.h"

// The stages of Sin, Cos and Atan, open to their tests.
namespace orv::exact_math {

// A result y = hi + lo (hi = RN(y)) with the exact value within err of y.
struct Approx {
    double hi, lo, err;
};

// Whether every number within err of hi + lo rounds to hi. Needs
// |hi| >= 2^-960 and hi = RN(hi + lo).
bool RoundsToHi(const Approx& a);

// The fast evaluations, before the rounding test; x must take the fast path
// (2^-26 <= |x| finite for sine and cosine, 2^-27 <= |x| < 2^53 for the arctangent).
Approx SinFast(double x);
Approx CosFast(double x);
Approx AtanFast(double x);

// The slow path: multi-precision evaluation with growing precision until the
// rounding is decided, starting from firstLimbs 32-bit words.
double SinSlow(double x, int firstLimbs = 4);
double CosSlow(double x, int firstLimbs = 4);
double AtanSlow(double x, int firstLimbs = 4);

// |x| (2/pi) reduced to a quadrant k (0..3) and a fraction f, |f| <= 1/2, so
// that |x| = (k + 4 m + f) pi/2 for an integer m; f within 2 ulps of its
// n-word value. x finite and nonzero.
struct FixedReduction {
    int quadrant;
    bool negative;  // f < 0
    Fixed f;        // |f|
};
FixedReduction ReduceExactly(double x, int n);

// pi/2 truncated to n words.
Fixed PiOver2(int n);

}  // namespace orv::exact_math
