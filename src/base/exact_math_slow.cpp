// The slow path of Sin, Cos and Atan: the exact reduction of any double by
// the bits of 2/pi (Payne and Hanek), then Taylor series in fixed point with
// every truncation counted, in a loop that doubles the precision until the
// error interval rounds to one double (Ziv). It runs only for arguments whose
// result lies too close to a rounding boundary for the fast path to decide,
// and for the reduction of huge arguments.
#include <cassert>
#include <cmath>
#include <cstdint>

#include "base/bit_cast.h"
#include "base/exact_math_internal.h"
#include "base/exact_math_tables.h"

namespace orv::exact_math {

namespace {

// 2048 bits. The hardest cases known for these functions on doubles need
// well under 200; at this precision the result is the double nearest the
// approximation, decided or not.
constexpr int kLastLimbs = 64;

// x = m 2^e with m an integer below 2^53; x finite, nonzero.
struct Decomposed {
    uint64_t m;
    int e;
};

Decomposed Decompose(double x) {
    const uint64_t bits = BitCast<uint64_t>(x) & ~(uint64_t{1} << 63);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0) return {frac, -1074};
    return {frac | (uint64_t{1} << 52), biased - 1075};
}

uint32_t TwoOverPiWord(int j) {
    assert(j >= 0 && j < static_cast<int>(std::size(kTwoOverPiBits)));
    return kTwoOverPiBits[j];
}

// When the interval [v - err, v + err] (in ulps of v) rounds to one double,
// that double, negated when negative; otherwise NaN, for more precision, or
// at the last precision the double nearest v.
double Decide(const Fixed& v, uint32_t err, bool negative, int n) {
    double y = RoundToDouble(SubUlps(v, err));
    if (y != RoundToDouble(AddUlps(v, err)) || y == 0) {
        if (n < kLastLimbs) return NAN;
        y = RoundToDouble(v);
    }
    return negative ? -y : y;
}

// sin r or cos r for 0 <= r < 1 known within rErr ulps, and the error of the
// result in ulps. With r2 = r^2 - (under one ulp), each term
// t_k = t_(k-1) r2 / ((2k)(2k+1)) (sine) or / ((2k-1)(2k)) (cosine) stays
// within 2 ulps of the exact term of r; the series alternates and decreases,
// so stopping at a zero term leaves under 2 ulps.
struct Series {
    Fixed value;
    uint32_t err;
};

Series SinOrCosSeries(const Fixed& r, uint32_t rErr, bool cosine) {
    const int n = r.n;
    const Fixed r2 = Mul(r, r);
    Fixed plus = cosine ? MakeFixed(n, 1) : r, minus = MakeFixed(n);
    Fixed t = plus;
    uint32_t terms = 0;
    for (uint32_t k = 1;; ++k) {
        const uint32_t d = cosine ? (2 * k - 1) * (2 * k) : (2 * k) * (2 * k + 1);
        t = DivSmall(Mul(t, r2), d);
        if (IsZero(t)) break;
        ++terms;
        if (k % 2 == 1)
            minus = Add(minus, t);
        else
            plus = Add(plus, t);
    }
    assert(!Less(plus, minus));
    return {Sub(plus, minus), 2 * terms + 4 + rErr};
}

// atan y for 0 <= y <= 1/2 known within yErr ulps: p_k = p_(k-1) y^2 within
// 2 ulps of y^(2k+1), each term p_k / (2k + 1) within 3.
Series AtanSeries(const Fixed& y, uint32_t yErr) {
    const int n = y.n;
    const Fixed y2 = Mul(y, y);
    Fixed plus = y, minus = MakeFixed(n);
    Fixed p = y;
    uint32_t terms = 0;
    for (uint32_t k = 1;; ++k) {
        p = Mul(p, y2);
        const Fixed t = DivSmall(p, 2 * k + 1);
        if (IsZero(t)) break;
        ++terms;
        if (k % 2 == 1)
            minus = Add(minus, t);
        else
            plus = Add(plus, t);
    }
    return {Sub(plus, minus), 3 * terms + 5 + yErr};
}

// Sine (cosine = false) or cosine of x at n words: NaN when undecided.
double SinOrCosAt(double x, bool cosine, int n) {
    const FixedReduction red = ReduceExactly(x, n);
    // r = f pi/2: within |f| 1 + (pi/2) 2 + 1 < 5 ulps.
    const Fixed r = Mul(red.f, PiOver2(n));
    // sin(q pi/2 + r) for quadrant q, with r = -|r| when f < 0:
    // q = 0: sin r, 1: cos r, 2: -sin r, 3: -cos r; cos x = sin(x + pi/2).
    const int q = (red.quadrant + (cosine ? 1 : 0)) & 3;
    const bool useCos = (q & 1) != 0;
    const Series s = SinOrCosSeries(r, 5, useCos);
    bool negative = q >= 2;
    if (!useCos && red.negative) negative = !negative;
    if (!cosine && x < 0) negative = !negative;  // sin(-x) = -sin x
    return Decide(s.value, s.err, negative, n);
}

// atan x for 2^-27 <= x < 2^53 at n words: NaN when undecided.
double AtanAt(double x, int n) {
    const Decomposed d = Decompose(x);
    Series s;
    if (x < 0.5) {
        s = AtanSeries(FromDouble(x, n), 0);
    } else if (x <= 2) {
        // atan x = pi/4 + atan t, t = (x - 1) / (x + 1) = (m - 2^-e) / (m + 2^-e), |t| <= 1/3.
        const uint64_t one = uint64_t{1} << -d.e;
        const bool below = d.m < one;
        const Series t = AtanSeries(Quotient(below ? one - d.m : d.m - one, d.m + one, 0, n), 1);
        const Fixed quarter = ShiftRight(PiOver2(n), 1);  // within 2 ulps
        s = {below ? Sub(quarter, t.value) : Add(quarter, t.value), t.err + 2};
    } else {
        // atan x = pi/2 - atan(1/x), 1/x = 2^-e / m below 1/2.
        const Series t = AtanSeries(Quotient(1, d.m, -d.e, n), 1);
        s = {Sub(PiOver2(n), t.value), t.err + 1};
    }
    return Decide(s.value, s.err, false, n);
}

}  // namespace

FixedReduction ReduceExactly(double x, int n) {
    const Decomposed d = Decompose(x);
    // |x| 2/pi = sum over j of m W[j] 2^(e - 32 (j + 1)), W = kTwoOverPiBits.
    // Word j adds a multiple of 4 when e - 32 (j + 1) >= 2: start after those.
    const int first = d.e >= 34 ? (d.e - 34) / 32 + 1 : 0;
    // Words past `last` add less than 2^(53 + e - 32 (last + 1)) <= 2^(-32 n - 1).
    const int fracBits = 32 * n;
    const int last = (fracBits + 54 + d.e + 31) / 32 - 1;
    const int count = last - first + 1;
    assert(count >= 1);
    // Z = m times the integer W[first..last]; |x| 2/pi = Z 2^-s (mod 4), s = 32 (last + 1) - e.
    uint32_t z[kMaxLimbs + 8] = {};
    assert(count + 2 <= static_cast<int>(std::size(z)));
    const uint64_t mLo = d.m & 0xffffffffu, mHi = d.m >> 32;
    for (int i = 0; i < count; ++i) {
        const uint64_t wv = TwoOverPiWord(last - i);  // z[i] is 2^(32 i)
        uint64_t t = z[i] + wv * mLo;
        z[i] = static_cast<uint32_t>(t);
        t = (t >> 32) + z[i + 1] + wv * mHi;
        z[i + 1] = static_cast<uint32_t>(t);
        uint64_t carry = t >> 32;
        for (int k = i + 2; carry != 0; ++k) {
            t = z[k] + carry;
            z[k] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
    }
    const int s = 32 * (last + 1) - d.e;
    assert(s >= fracBits + 54);
    auto bit = [&](int pos) { return (z[pos / 32] >> (pos % 32)) & 1u; };
    // The fraction: bits s - 1 down to s - 32 n of Z, truncated (under 1 ulp
    // more); the quadrant: bits s + 1 and s.
    Fixed f = MakeFixed(n);
    for (int k = 0; k < fracBits; ++k)
        if (bit(s - fracBits + k)) f.w[k / 32] |= uint32_t{1} << (k % 32);
    int quadrant = static_cast<int>(bit(s) | (bit(s + 1) << 1));
    bool negative = false;
    if (f.w[n - 1] >> 31) {  // f >= 1/2: take f - 1 and the next quadrant
        f = Sub(MakeFixed(n, 1), f);
        negative = true;
        quadrant = (quadrant + 1) & 3;
    }
    return {quadrant, negative, f};
}

Fixed PiOver2(int n) {
    assert(n <= static_cast<int>(std::size(kPiOver2FractionBits)));
    Fixed p = MakeFixed(n, 1);
    for (int i = 0; i < n; ++i) p.w[n - 1 - i] = kPiOver2FractionBits[i];
    return p;
}

// n = first, 2 first, 4 first, ... up to kLastLimbs, until one decides.
template <class At>
double Climb(int first, At at) {
    for (int n = first;; n = n * 2 < kLastLimbs ? n * 2 : kLastLimbs) {
        const double y = at(n);
        if (!std::isnan(y)) return y;
    }
}

double SinSlow(double x, int firstLimbs) {
    return Climb(firstLimbs, [x](int n) { return SinOrCosAt(x, false, n); });
}

double CosSlow(double x, int firstLimbs) {
    return Climb(firstLimbs, [x](int n) { return SinOrCosAt(x, true, n); });
}

double AtanSlow(double x, int firstLimbs) {
    // Three words hold any x of at least 2^-27 exactly.
    const double y = Climb(firstLimbs < 3 ? 3 : firstLimbs, [x](int n) { return AtanAt(std::fabs(x), n); });
    return x < 0 ? -y : y;
}

}  // namespace orv::exact_math
