// Correctly rounded Sin, Cos and Atan: a fast evaluation in double-double
// arithmetic with a bound on its error, Ziv's rounding test, and the
// multi-precision path of exact_math_slow.cpp when the test cannot decide.
//
//   sin, cos: x = k pi/2 + r by Cody and Waite (|x| < 1.6e6) or by the exact
//     reduction (beyond), r = hi + lo; r = +-(j/128 + z), |z| <= 2^-8, with
//     sin and cos of j/128 from a table and Taylor polynomials in z.
//   atan: atan |x| = atan(i/128) + atan z, or pi/2 - atan(i/128) - atan z
//     for |x| > 1, |z| <= 2^-8, z from a double-double division.
//
// Each evaluation returns hi + lo and a bound err on |hi + lo - f(x)|, worked
// out operation by operation below in u = 2^-53 (one rounding of a double);
// the relative bound is about 2^-79 for sine and cosine and 2^-84 for the
// arctangent on the show's arguments, so the rounding test hands on about one
// argument in 10^6 (arctangent) to 10^7 (sine, cosine) to the slow path, at
// a few microseconds each. tests/base/exact_math_test.cpp holds every bound to an
// mpmath reference. The build must keep IEEE double arithmetic with no fused
// multiply-add (-ffp-contract=off), which double_double.h relies on.
#include "base/exact_math.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bit_cast.h"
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

// +1 and -1, to set signs without a branch on a sign no predictor can guess.
constexpr double kSign[2] = {1, -1};

// An angle reduced to r = hi + lo, |r| <= 0.7854, with x = r + quadrant pi/2
// (mod 2 pi) and |x - quadrant pi/2 - (hi + lo)| <= err (mod 2 pi).
struct Reduced {
    double hi, lo, err;
    int quadrant;
};

constexpr double kCodyWaiteLimit = 0x1.86ap20;  // 1.6e6: |k| stays below 2^20

// The fast path is a long chain of dependent operations; kept in one piece,
// its parts pass their doubles in registers rather than through memory.
#define ORV_INLINE [[gnu::always_inline]] inline

Reduced ReduceHuge(double x);

ORV_INLINE Reduced Reduce(double x) {
    if (std::fabs(x) < kCodyWaiteLimit) {
        // Cody and Waite: k C1 and k C2 are exact and so is x - k C1 (both are
        // multiples of 2^-53 and differ by less than 1, or k = 0); the two sums
        // are exact; what is left is k delta, the rounding of the last two
        // additions (under 2u^2 (|s| + |t|) + u |k C3l| <= 2^-102.9 |r| + 2^-136)
        // and the product k C3l (exact). For |x| <= pi/4, k = 0 and r = x.
        const double k = RoundToInteger(x * kTwoOverPi);
        const double r1 = x - k * kPiOver2C1;
        const Pair s = TwoSum(r1, -(k * kPiOver2C2));
        const Pair t = TwoSum(s.hi, -(k * kPiOver2C3h));
        const double tail = (s.lo + t.lo) - k * kPiOver2C3l;
        const Pair r = TwoSum(t.hi, tail);
        const double err = std::fabs(k) * kPiOver2Delta + 0x1p-102 * std::fabs(r.hi) + 0x1p-135;
        return {r.hi, r.lo, err, static_cast<int>(static_cast<int64_t>(k) & 3)};
    }
    return ReduceHuge(x);
}

[[gnu::noinline]] Reduced ReduceHuge(double x) {
    // Payne and Hanek at 192 bits: f within 2 ulps, r = f pi/2 within 5, and
    // hi + lo, the first 106 bits of r, within 2^-104 |r| of it.
    constexpr int kWords = 6;
    const FixedReduction red = ReduceExactly(x, kWords);
    const Fixed r = Mul(red.f, PiOver2(kWords));
    const double hi = TruncateToDouble(r);
    const double lo = TruncateToDouble(Sub(r, FromDouble(hi, kWords)));
    const Pair rr = FastTwoSum(hi, lo);
    // |x| = quadrant pi/2 +- r; x = -(quadrant pi/2 +- r) for x < 0.
    const double sign = kSign[red.negative != (x < 0)];
    const int quadrant = x < 0 ? (4 - red.quadrant) & 3 : red.quadrant;
    return {sign * rr.hi, sign * rr.lo, 0x1.8p-190 + 0x1p-103 * std::fabs(rr.hi), quadrant};
}

// r = +-(a + zh + zl) with a = j/128 from the table, |zh| <= 2^-8,
// |zl| <= u |r|, and the parts of the polynomials in zh that both the sine
// and the cosine use:
//   ch + cl = cos zh - 1 within 2^-86.8 (ch = -zh^2/2 exactly from the exact
//     square, cl = -(its low part)/2 + zh^4 (1/24 - ...) in double),
//   s = sin zh - zh within 4.75u |s| (zh^3 (-1/6 + ...) in double).
struct Rotation {
    const double* entry;  // sin a hi, lo, cos a hi, lo, and the split heads
    bool negative;        // r < 0
    double zh, zl, ch, cl, s;
    Pair zs;  // the split of zh
};

ORV_INLINE Rotation Prepare(const Reduced& r) {
    const bool negative = r.hi < 0;
    const double rho = std::fabs(r.hi);
    // 128 rho is exact and rounded exactly, so |zh| <= 2^-8, and zh is exact:
    // a multiple of ulp(rho), at most rho when j > 0.
    const int j = static_cast<int>(RoundToInteger(rho * 128));
    assert(j >= 0 && j <= 101);
    const double zh = rho - j * 0x1p-7;
    const Pair zs = Split(zh);
    const Pair q = TwoProduct(zh, zs, zh, zs);
    const double w = q.hi;
    const double* S = kSinCoeffs;
    const double* C = kCosCoeffs;
    const double ps = S[0] + w * (S[1] + w * (S[2] + w * (S[3] + w * S[4])));
    const double pc = C[0] + w * (C[1] + w * (C[2] + w * C[3]));
    return {kSinCosTable[j], negative, zh, kSign[negative] * r.lo, -0.5 * q.hi, -0.5 * q.lo + (w * w) * pc,
            (zh * w) * ps,   zs};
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
ORV_INLINE Approx Rotate(double Ph, double Pl, Pair Ps, double Qh, double Ql, Pair Qs, const Rotation& z) {
    const Pair b = TwoProduct(Qh, Qs, z.zh, z.zs);
    const double bl = b.lo + Ql * z.zh;
    const Pair m = TwoProduct(Ph, Ps, z.ch, Split(z.ch));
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
// 3: -cos r (sin r = -sin |r| for r < 0); cos x is the same with the next
// quadrant. The quadrant picks table columns and signs, not branches.
ORV_INLINE Approx InQuadrant(const Rotation& z, int quadrant, const Reduced& r) {
    const int odd = quadrant & 1;
    const double* e = z.entry;
    const double* p = e + 2 * odd;      // sin a, or cos a
    const double* q = e + 2 - 2 * odd;  // cos a, or sin a (negated)
    const double ph = e[4 + odd], qh = e[5 - odd];
    const double qs = kSign[odd];
    const Approx a = Rotate(p[0], p[1], {ph, p[0] - ph}, qs * q[0], qs * q[1], {qs * qh, qs * (q[0] - qh)}, z);
    const bool negative = ((quadrant & 2) != 0) != (odd == 0 && z.negative);
    const double sign = kSign[negative];
    return {sign * a.hi, sign * a.lo, a.err + r.err};  // |d sin / dr| <= 1
}

// Ziv's rounding test: every number within err of hi + lo rounds to hi.
ORV_INLINE bool Decided(const Approx& a) {
    const uint64_t bits = BitCast<uint64_t>(a.hi);
    const uint64_t exponent = bits & 0x7ff0000000000000u;
    assert(exponent >= (uint64_t{64} << 52));
    // Half the spacing of the doubles at hi, or a quarter of the upper one
    // below a power of two; the rounding of fabs(lo) + err can only raise it
    // past that bound, never lower it under.
    double half = BitCast<double>(exponent - (uint64_t{53} << 52));
    if ((bits & 0x000fffffffffffffu) == 0) half *= 0.5;
    return std::fabs(a.lo) + a.err < half;
}

// sine (shift 0) or cosine (shift 1): cos x = sin(x + pi/2).
ORV_INLINE Approx SinOrCosFast(double x, int shift) {
    const Reduced r = Reduce(x);
    return InQuadrant(Prepare(r), (r.quadrant + shift) & 3, r);
}

// atan |x| = atan c + atan z, z = (|x| - c) / (1 + c |x|), for |x| <= 1, or
// pi/2 - atan c - atan z, z = (1 - c |x|) / (|x| + c), beyond, with
// c = i/128 the nearest to |x| or to RN(1/|x|) and |z| <= 2^-8 (1 + 2^-45).
// Numerator and denominator are double-doubles within 3u^2 (c has 8 bits,
// so c |x| splits exactly), z = zh + zl within 2^-101.6 |z| after the
// division (z = |x| exactly when c = 0). Then atan z = zh + zl (1 - zh^2) + T,
// T = zh^3 (-1/3 + ...) in double within 4.75u |T|. The error is at most
// 5.76u |T| + 2^-100.3 |Y|, bounded by 7u |T| + 2^-98 |hi|.
ORV_INLINE Approx AtanFastInline(double x) {
    const double ax = std::fabs(x);
    const int inverted = ax > 1;
    const int i = static_cast<int>(RoundToInteger(inverted ? 128 / ax : 128 * ax));
    double zh = ax, zl = 0;
    if (i != 0 || inverted) {
        const double c = i * 0x1p-7;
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
    // Y = base + sign (zh + zl (1 - w) + T), base = atan c or pi/2 - atan c.
    const double* base = kAtanTable[i] + 2 * inverted;
    const double sign = kSign[inverted];
    const Pair u = FastTwoSum(base[0], sign * zh);  // base >= 2^-7 (0.99) >= |zh|, or base = 0
    const Pair y = FastTwoSum(u.hi, ((base[1] + u.lo) + sign * (zl * (1 - w))) + sign * T);
    const double xs = kSign[x < 0];
    return {xs * y.hi, xs * y.lo, 0x1.cp-51 * std::fabs(T) + 0x1p-98 * std::fabs(y.hi)};
}

}  // namespace

bool RoundsToHi(const Approx& a) { return Decided(a); }
Approx SinFast(double x) { return SinOrCosFast(x, 0); }
Approx CosFast(double x) { return SinOrCosFast(x, 1); }
Approx AtanFast(double x) { return AtanFastInline(x); }

}  // namespace exact_math

using exact_math::Approx;
using exact_math::Decided;

double Sin(double x) {
    const double ax = std::fabs(x);
    // Below 2^-26, x - sin x < x^3/6 is under half the spacing below x.
    if (ax < 0x1p-26) return x;
    if (!(ax <= DBL_MAX)) return x - x;  // NaN for an infinity, NaN kept
    const Approx a = exact_math::SinOrCosFast(x, 0);
    return Decided(a) ? a.hi : exact_math::SinSlow(x);
}

double Cos(double x) {
    const double ax = std::fabs(x);
    // Below 2^-27, 1 - cos x < x^2/2 is under a quarter of 2^-52.
    if (ax < 0x1p-27) return 1;
    if (!(ax <= DBL_MAX)) return x - x;
    const Approx a = exact_math::SinOrCosFast(x, 1);
    return Decided(a) ? a.hi : exact_math::CosSlow(x);
}

SinCosValue SinCos(double x) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return {x, 1};
    if (!(ax <= DBL_MAX)) return {x - x, x - x};
    const exact_math::Reduced r = exact_math::Reduce(x);
    const exact_math::Rotation z = exact_math::Prepare(r);
    const Approx s = exact_math::InQuadrant(z, r.quadrant, r);
    const Approx c = exact_math::InQuadrant(z, (r.quadrant + 1) & 3, r);
    return {Decided(s) ? s.hi : exact_math::SinSlow(x), Decided(c) ? c.hi : exact_math::CosSlow(x)};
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
    const Approx a = exact_math::AtanFastInline(x);
    return Decided(a) ? a.hi : exact_math::AtanSlow(x);
}

}  // namespace orv
