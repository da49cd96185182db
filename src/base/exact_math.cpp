// Correctly rounded Sin, Cos and Atan: a fast evaluation in double-double
// arithmetic with a bound on its error, Ziv's rounding test, and the
// multi-precision path of exact_math_slow.cpp when the test cannot decide.
//
// Error bounds below are in u = 2^-53 (one rounding of a double) and hold for
// every argument of the fast path; tests/base/exact_math_test.cpp holds them
// to a reference computed with mpmath.
#include "base/exact_math.h"

#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/double_double.h"
#include "base/exact_math_internal.h"
#include "base/exact_math_tables.h"

namespace orv {
namespace exact_math {

namespace {

using dd::FastTwoSum;
using dd::Pair;
using dd::Split;
using dd::TwoProduct;
using dd::TwoSum;

// The nearest integer, for |v| < 2^51: adding 1.5 2^52 leaves no bits after
// the binary point.
double RoundToInteger(double v) {
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

// An angle reduced to r = hi + lo, |r| <= 0.7854, with x = r + quadrant pi/2
// (mod 2 pi) and |x - quadrant pi/2 - (hi + lo)| <= err (mod 2 pi).
struct Reduced {
    double hi, lo, err;
    int quadrant;
};

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // RN(pi/4), just below pi/4
constexpr double kCodyWaiteLimit = 0x1.86ap20;        // 1.6e6: |k| stays below 2^20

Reduced Reduce(double x) {
    const double ax = std::fabs(x);
    if (ax <= kQuarterPi) return {x, 0, 0, 0};
    if (ax < kCodyWaiteLimit) {
        // Cody and Waite: k C1 and k C2 are exact and so is x - k C1 (both are
        // multiples of 2^-53 and differ by less than 1); the two sums are
        // exact; what is left is k delta, the rounding of the last two
        // additions (under 2u^2 (|s| + |t|) + u |k C3l| <= 2^-102.9 |r| + 2^-136)
        // and the product k C3l (exact).
        const double k = RoundToInteger(x * kTwoOverPi);
        const double r1 = x - k * kPiOver2C1;
        const Pair s = TwoSum(r1, -(k * kPiOver2C2));
        const Pair t = TwoSum(s.hi, -(k * kPiOver2C3h));
        const double tail = (s.lo + t.lo) - k * kPiOver2C3l;
        const Pair r = TwoSum(t.hi, tail);
        const double err = std::fabs(k) * kPiOver2Delta + 0x1p-102 * std::fabs(r.hi) + 0x1p-135;
        return {r.hi, r.lo, err, static_cast<int>(static_cast<int64_t>(k) & 3)};
    }
    // Payne and Hanek at 192 bits: f within 2 ulps, r = f pi/2 within 5, and
    // hi + lo, the first 106 bits of r, within 2^-104 |r| of it.
    constexpr int kWords = 6;
    const FixedReduction red = ReduceExactly(x, kWords);
    const Fixed r = Mul(red.f, PiOver2(kWords));
    const double hi = TruncateToDouble(r);
    const double lo = TruncateToDouble(Sub(r, FromDouble(hi, kWords)));
    Pair rr = FastTwoSum(hi, lo);
    int quadrant = red.quadrant;
    if (red.negative) rr = {-rr.hi, -rr.lo};
    if (x < 0) rr = {-rr.hi, -rr.lo}, quadrant = (4 - quadrant) & 3;
    return {rr.hi, rr.lo, 0x1.8p-190 + 0x1p-103 * std::fabs(rr.hi), quadrant};
}

// r = +-(a + zh + zl) with a = j/128 from the table, |zh| <= 2^-8,
// |zl| <= u |r|, and the parts of the polynomials in zh that both the sine
// and the cosine use:
//   ch + cl = cos zh - 1 within 2^-86.8 (ch = -zh^2/2 exactly from the exact
//     square, cl = -(its low part)/2 + zh^4 (1/24 - ...) in double),
//   s = sin zh - zh within 4.75u |s| (zh^3 (-1/6 + ...) in double).
struct Rotation {
    const SinCosEntry* entry;
    bool negative;
    double zh, zl, ch, cl, s;
};

Rotation Prepare(const Reduced& r) {
    const bool negative = r.hi < 0;
    const double rho = negative ? -r.hi : r.hi;
    // 128 rho is exact and rounded exactly, so |zh| <= 2^-8, and zh is exact:
    // a multiple of ulp(rho), at most rho when j > 0.
    const int j = static_cast<int>(RoundToInteger(rho * 128));
    assert(j >= 0 && j <= 101);
    const double zh = rho - j * 0x1p-7;
    const Pair q = TwoProduct(zh, zh);
    const double w = q.hi;
    const double* S = kSinCoeffs;
    const double* C = kCosCoeffs;
    const double ps = S[0] + w * (S[1] + w * (S[2] + w * (S[3] + w * S[4])));
    const double pc = C[0] + w * (C[1] + w * (C[2] + w * C[3]));
    return {&kSinCosTable[j], negative, zh, negative ? -r.lo : r.lo, -0.5 * q.hi, -0.5 * q.lo + (w * w) * pc,
            (zh * w) * ps};
}

// Y = P cos z + Q sin z for z = zh + zl, with (P, Q) = (sin a, cos a) (giving
// sin(a + z)) or (cos a, -sin a) (giving cos(a + z)), each a double-double:
//   Y = P + Q zh + P c + [Q s + zl (Q (1 + c) - P (zh + s))] + O(zl^2),
// the first three terms in double-double, the bracket D in double.
// |P| <= 2 |Y| and |Q zh| <= 2 |Y| here. The error is at most
//   8.71u |D|        (Q s within 6.7u, the rounding of D and of the last sum)
//   + 2^-84.2 |Y|    (c within 2^-86.8 times P, the low sums, the table,
//                     the product Q zh, the zl terms dropped),
// bounded by 10u |D| + 2^-82 |hi|.
Approx Rotate(double Ph, double Pl, double Qh, double Ql, const Rotation& z) {
    const Pair zs = Split(z.zh);
    const Pair b = TwoProduct(Qh, Split(Qh), z.zh, zs);
    const double bl = b.lo + Ql * z.zh;
    const Pair m = TwoProduct(Ph, z.ch);
    const double ml = m.lo + (Ph * z.cl + Pl * z.ch);
    const double slope = (Qh + Qh * z.ch) - Ph * (z.zh + z.s);
    const double D = Qh * z.s + z.zl * slope;
    const Pair u = FastTwoSum(Ph, b.hi);    // |P| >= |Q zh| or P = 0
    const Pair v = FastTwoSum(u.hi, m.hi);  // |P c| <= 2^-17 |P|
    const double lo = ((((Pl + bl) + ml) + u.lo) + v.lo) + D;
    const Pair y = FastTwoSum(v.hi, lo);
    return {y.hi, y.lo, 0x1.4p-50 * std::fabs(D) + 0x1p-82 * std::fabs(y.hi)};
}

// sin(x) for x = r + quadrant pi/2: quadrant 0: sin r, 1: cos r, 2: -sin r,
// 3: -cos r; cos x is the same with the next quadrant.
Approx InQuadrant(const Rotation& z, int quadrant) {
    const SinCosEntry& e = *z.entry;
    Approx a;
    bool negative = (quadrant & 2) != 0;
    if ((quadrant & 1) == 0) {
        a = Rotate(e.sinHi, e.sinLo, e.cosHi, e.cosLo, z);
        negative = negative != z.negative;
    } else {
        a = Rotate(e.cosHi, e.cosLo, -e.sinHi, -e.sinLo, z);
    }
    return negative ? Approx{-a.hi, -a.lo, a.err} : a;
}

Approx WithReduction(Approx a, const Reduced& r) {
    a.err += r.err;  // |d sin / dr| <= 1
    return a;
}

}  // namespace

bool RoundsToHi(const Approx& a) {
    const uint64_t bits = std::bit_cast<uint64_t>(a.hi);
    const uint64_t exponent = bits & 0x7ff0000000000000u;
    assert(exponent >= (uint64_t{64} << 52));
    // Half the spacing of the doubles at hi, or a quarter of the upper one
    // below a power of two; the rounding of fabs(lo) + err can only raise it
    // past that bound, never lower it under.
    double half = std::bit_cast<double>(exponent - (uint64_t{53} << 52));
    if ((bits & 0x000fffffffffffffu) == 0) half *= 0.5;
    return std::fabs(a.lo) + a.err < half;
}

Approx SinFast(double x) {
    const Reduced r = Reduce(x);
    return WithReduction(InQuadrant(Prepare(r), r.quadrant), r);
}

Approx CosFast(double x) {
    const Reduced r = Reduce(x);
    return WithReduction(InQuadrant(Prepare(r), (r.quadrant + 1) & 3), r);
}

// atan |x| = atan c + atan z, z = (|x| - c) / (1 + c |x|), for |x| <= 1, or
// pi/2 - atan c - atan z, z = (1 - c |x|) / (|x| + c), beyond, with
// c = i/128 the nearest to |x| or to RN(1/|x|) and |z| <= 2^-8 (1 + 2^-45).
// Numerator and denominator are double-doubles within 3u^2 (c has 8 bits,
// so c |x| splits exactly), z = zh + zl within 2^-101.6 |z| after the
// division. Then atan z = zh + zl (1 - zh^2) + T, T = zh^3 (-1/3 + ...) in
// double within 4.75u |T|. The error is at most 5.76u |T| + 2^-100.3 |Y|,
// bounded by 7u |T| + 2^-98 |hi|.
Approx AtanFast(double x) {
    const double ax = std::fabs(x);
    const bool inverted = ax > 1;
    const int i = static_cast<int>(RoundToInteger(inverted ? 128 / ax : 128 * ax));
    const double c = i * 0x1p-7;
    double zh = ax, zl = 0;
    if (i != 0 || inverted) {
        const Pair p = TwoProduct(c, {c, 0}, ax, Split(ax));
        Pair n, d;
        if (!inverted) {
            n = {ax - c, 0};  // exact: |ax - c| <= 2^-8 <= ax, a multiple of ulp(ax)
            const Pair one = FastTwoSum(1, p.hi);
            d = {one.hi, one.lo + p.lo};
        } else {
            const Pair one = TwoSum(1, -p.hi);
            n = {one.hi, one.lo - p.lo};
            d = TwoSum(ax, c);
        }
        zh = n.hi / d.hi;
        const Pair t = TwoProduct(zh, d.hi);
        zl = ((((n.hi - t.hi) - t.lo) + n.lo) - zh * d.lo) / d.hi;
    }
    const double w = zh * zh;
    const double* A = kAtanCoeffs;
    const double pa = A[0] + w * (A[1] + w * (A[2] + w * (A[3] + w * (A[4] + w * A[5]))));
    const double T = (zh * w) * pa;
    const double zlo = zl * (1 - w);
    const AtanEntry& e = kAtanTable[i];
    Pair y;
    if (!inverted) {
        const Pair u = FastTwoSum(e.hi, zh);  // atan c >= 2^-7 (0.99) >= |zh|, or c = 0
        y = FastTwoSum(u.hi, ((e.lo + u.lo) + zlo) + T);
    } else {
        const Pair b = FastTwoSum(kPiOver2Hi, -e.hi);
        const double bl = b.lo + (kPiOver2Lo - e.lo);
        const Pair u = FastTwoSum(b.hi, -zh);  // pi/2 - atan c >= pi/4
        y = FastTwoSum(u.hi, ((bl + u.lo) - zlo) - T);
    }
    const Approx a{y.hi, y.lo, 0x1.cp-51 * std::fabs(T) + 0x1p-98 * std::fabs(y.hi)};
    return x < 0 ? Approx{-a.hi, -a.lo, a.err} : a;
}

}  // namespace exact_math

using exact_math::Approx;
using exact_math::RoundsToHi;

double Sin(double x) {
    const double ax = std::fabs(x);
    // Below 2^-26, x - sin x < x^3/6 is under half the spacing below x.
    if (ax < 0x1p-26) return x;
    if (!(ax <= DBL_MAX)) return x - x;  // NaN for an infinity, NaN kept
    const Approx a = exact_math::SinFast(x);
    return RoundsToHi(a) ? a.hi : exact_math::SinSlow(x);
}

double Cos(double x) {
    const double ax = std::fabs(x);
    // Below 2^-27, 1 - cos x < x^2/2 is under a quarter of 2^-52.
    if (ax < 0x1p-27) return 1;
    if (!(ax <= DBL_MAX)) return x - x;
    const Approx a = exact_math::CosFast(x);
    return RoundsToHi(a) ? a.hi : exact_math::CosSlow(x);
}

SinCosValue SinCos(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return {x, 1};
    if (!(ax <= DBL_MAX)) return {x - x, x - x};
    const exact_math::Reduced r = exact_math::Reduce(x);
    const exact_math::Rotation z = exact_math::Prepare(r);
    const Approx s = exact_math::WithReduction(exact_math::InQuadrant(z, r.quadrant), r);
    const Approx c = exact_math::WithReduction(exact_math::InQuadrant(z, (r.quadrant + 1) & 3), r);
    return {RoundsToHi(s) ? s.hi : exact_math::SinSlow(x), RoundsToHi(c) ? c.hi : exact_math::CosSlow(x)};
}

double Atan(double x) {
    const double ax = std::fabs(x);
    // Below 2^-27, x - atan x < x^3/3 is under half the spacing below x.
    if (ax < 0x1p-27) return x;
    // From 2^53 on, pi/2 - atan x < 2^-53 rounds to RN(pi/2), which lies
    // 2^-53.9 below pi/2.
    if (!(ax < 0x1p53)) {
        if (ax != ax) return x + x;
        return x < 0 ? -exact_math::kPiOver2Hi : exact_math::kPiOver2Hi;
    }
    const Approx a = exact_math::AtanFast(x);
    return RoundsToHi(a) ? a.hi : exact_math::AtanSlow(x);
}

}  // namespace orv
