/*
 * Schoolbook arithmetic on arrays of 32-bit words, lowest word first, with 64-bit intermediates
 * passing carries, borrows and remainders between words. Values enter through MakeFixed,
 * FromDouble or Quotient, go through the arithmetic as new objects, and leave through
 * RoundToDouble or TruncateToDouble, which share one bit-by-bit conversion. Both operands of a
 * binary operation must have the same n, and the result keeps it. Preconditions are checked by
 * assert alone, so with NDEBUG the callers must keep them.
 */
#include "base/exact_math_fixed.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "base/bit_cast.h"

namespace orv::exact_math {

Fixed MakeFixed(int n, uint32_t integer) {
    assert(n >= 1 && n <= kMaxLimbs);
    Fixed a;
    a.n = n;
    // The words below stay zero from the member initializer; Quotient and FromDouble rely on that
    // when they OR bits in.
    a.w[n] = integer;
    return a;
}

bool IsZero(const Fixed& a) {
    for (int i = 0; i <= a.n; ++i)
        if (a.w[i] != 0) return false;
    return true;
}

bool Less(const Fixed& a, const Fixed& b) {
    assert(a.n == b.n);
    for (int i = a.n; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
}

Fixed Add(const Fixed& a, const Fixed& b) {
    assert(a.n == b.n);
    Fixed s = MakeFixed(a.n);
    uint64_t carry = 0;
    for (int i = 0; i <= a.n; ++i) {
        const uint64_t t = uint64_t{a.w[i]} + b.w[i] + carry;
        s.w[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    assert(carry == 0);
    return s;
}

Fixed Sub(const Fixed& a, const Fixed& b) {
    assert(a.n == b.n && !Less(a, b));
    Fixed d = MakeFixed(a.n);
    uint64_t borrow = 0;
    for (int i = 0; i <= a.n; ++i) {
        // When the word of a is too small, t wraps to just under 2^64 and bit 32 is set, which is
        // the borrow: 0 - 1 gives the word 0xffffffff and borrow 1.
        const uint64_t t = uint64_t{a.w[i]} - b.w[i] - borrow;
        d.w[i] = static_cast<uint32_t>(t);
        borrow = (t >> 32) & 1;
    }
    return d;
}

Fixed AddUlps(const Fixed& a, uint32_t k) {
    Fixed b = MakeFixed(a.n);
    b.w[0] = k;
    return Add(a, b);
}

Fixed SubUlps(const Fixed& a, uint32_t k) {
    Fixed b = MakeFixed(a.n);
    b.w[0] = k;
    // Sub needs a >= b, so a smaller a is clamped to zero first.
    return Less(a, b) ? MakeFixed(a.n) : Sub(a, b);
}

Fixed Mul(const Fixed& a, const Fixed& b) {
    assert(a.n == b.n);
    const int n = a.n;
    // The full product has 2n + 2 words and 2n after its binary point; the
    // result is its words n..2n, the integer word 2n + 1 must be zero.
    uint32_t p[2 * kMaxLimbs + 2] = {};
    for (int i = 0; i <= n; ++i) {
        uint64_t carry = 0;
        const uint64_t ai = a.w[i];
        if (ai == 0) continue;
        for (int j = 0; j <= n; ++j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const uint64_t t = ai * b.w[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // Plain assignment is enough, as earlier rows reach no higher than word i + n.
        p[i + n + 1] = static_cast<uint32_t>(carry);
    }
    assert(p[2 * n + 1] == 0);
    Fixed r = MakeFixed(n);
    std::memcpy(r.w, p + n, sizeof(uint32_t) * (n + 1));
    return r;
}

Fixed DivSmall(const Fixed& a, uint32_t d) {
    assert(d != 0);
    Fixed q = MakeFixed(a.n);
    uint64_t rem = 0;
    for (int i = a.n; i >= 0; --i) {
        // rem < d keeps t / d below 2^32. For 1 / 3 with n = 1, the integer word gives 0 remainder
        // 1, then 2^32 / 3 gives 1431655765.
        const uint64_t t = (rem << 32) | a.w[i];
        q.w[i] = static_cast<uint32_t>(t / d);
        rem = t % d;
    }
    return q;
}

Fixed ShiftRight(const Fixed& a, int s) {
    assert(s >= 0);
    Fixed r = MakeFixed(a.n);
    const int words = s / 32, bits = s % 32;
    for (int i = 0; i <= a.n; ++i) {
        const int src = i + words;
        if (src > a.n) break;
        uint64_t v = a.w[src] >> bits;
        if (bits != 0 && src + 1 <= a.n) v |= uint64_t{a.w[src + 1]} << (32 - bits);
        r.w[i] = static_cast<uint32_t>(v);
    }
    return r;
}

Fixed Quotient(uint64_t num, uint64_t den, int scale, int n) {
    assert(num < den && den < (uint64_t{1} << 62));
    // Bit b of num / den (b = 1, 2, ...) weighs 2^(scale - b); it lands in the
    // fraction when 1 <= b - scale <= 32 n.
    Fixed q = MakeFixed(n);
    uint64_t rem = num;
    const int last = 32 * n + scale;
    for (int b = 1; b <= last; ++b) {
        // rem < den < 2^62, so doubling cannot overflow, and one subtraction brings it below den
        // again.
        rem <<= 1;
        if (rem < den) continue;
        rem -= den;
        const int pos = 32 * n - (b - scale);  // bit index from the bottom of w[0]
        assert(pos < 32 * n);
        if (pos >= 0) q.w[pos / 32] |= uint32_t{1} << (pos % 32);
    }
    return q;
}

Fixed FromDouble(double x, int n) {
    Fixed a = MakeFixed(n);
    const uint64_t bits = BitCast<uint64_t>(x) & ~(uint64_t{1} << 63);
    if (bits == 0) return a;
    const int biased = static_cast<int>(bits >> 52);
    assert(biased > 0);  // no subnormals here
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    // x = m 2^(biased - 1075); bit 0 of m lands at 32 n + biased - 1075.
    const int pos = 32 * n + biased - 1075;
    // For x = 1 and n = 2, pos = 64 + 1023 - 1075 = 12, so the leading bit 52 of m lands at bit
    // 64, the lowest of the integer word.
    assert(pos >= 0 && pos + 53 <= 32 * (n + 1));
    for (int k = 0; k < 53; ++k)
        if ((m >> k) & 1) a.w[(pos + k) / 32] |= uint32_t{1} << ((pos + k) % 32);
    return a;
}

namespace {

int TopBit(const Fixed& a) {
    for (int i = a.n; i >= 0; --i)
        if (a.w[i] != 0) return 32 * i + 31 - std::countl_zero(a.w[i]);
    return -1;
}

bool BitAt(const Fixed& a, int pos) { return pos >= 0 && ((a.w[pos / 32] >> (pos % 32)) & 1) != 0; }

bool AnyBitBelow(const Fixed& a, int pos) {
    for (int i = 0; i < pos / 32 && i <= a.n; ++i)
        if (a.w[i] != 0) return true;
    const int rest = pos % 32;
    return pos >= 0 && rest != 0 && (a.w[pos / 32] & ((uint32_t{1} << rest) - 1)) != 0;
}

// m 2^e for 2^52 <= m <= 2^53, in the normal range.
double Compose(uint64_t m, int e) {
    // Rounding up 2^53 - 1 carries to 2^53; halving it is exact and restores the 53-bit form.
    if (m == (uint64_t{1} << 53)) m >>= 1, ++e;
    const int biased = e + 52 + 1023;
    assert(biased > 0 && biased < 2047);
    return BitCast<double>((uint64_t(biased) << 52) | (m & ((uint64_t{1} << 52) - 1)));
}

double ToDouble(const Fixed& a, bool round) {
    const int top = TopBit(a);
    if (top < 0) return 0;
    // The 53 bits from top down to low = top - 52 form the significand.
    const int low = top - 52;
    uint64_t m = 0;
    for (int pos = top; pos >= low; --pos) m = (m << 1) | (BitAt(a, pos) ? 1 : 0);
    // The first dropped bit is worth half a unit of m: round up if anything lies below it, or on a
    // tie if m is odd.
    if (round && BitAt(a, low - 1) && (AnyBitBelow(a, low - 1) || (m & 1) != 0)) ++m;
    return Compose(m, low - 32 * a.n);
}

}  // namespace

double RoundToDouble(const Fixed& a) { return ToDouble(a, true); }
double TruncateToDouble(const Fixed& a) { return ToDouble(a, false); }

}  // namespace orv::exact_math
