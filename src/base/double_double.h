#pragma once

#include <cfloat>
#include <limits>

// Error-free transformations of doubles (Knuth, Dekker, Veltkamp). They hold
// for IEEE 754 binary64 arithmetic rounded to nearest, each operation rounded
// once: no x87 extended precision and no fused multiply-add (the build keeps
// -ffp-contract=off).
static_assert(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0,
              "double arithmetic must be IEEE binary64, evaluated in double");

namespace orv::dd {

struct Pair {
    double hi, lo;
};

// hi = RN(a + b), hi + lo = a + b exactly; needs |a| >= |b| or a = 0.
inline Pair FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// hi = RN(a + b), hi + lo = a + b exactly, for any a and b.
inline Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double aa = s - bb;
    return {s, (a - aa) + (b - bb)};
}

// a = hi + lo with hi of at most 26 significant bits and lo of at most 26
// (|a| below 2^995, far beyond anything split here).
inline Pair Split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// hi = RN(a b), hi + lo = a b exactly, from the splits of a and b (a number
// of at most 26 significant bits is its own split, with lo = 0). Needs a b far
// from overflow and from the subnormal range.
inline Pair TwoProduct(double a, Pair as, double b, Pair bs) {
    const double p = a * b;
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

inline Pair TwoProduct(double a, double b) { return TwoProduct(a, Split(a), b, Split(b)); }

}  // namespace orv::dd
