/*
 * Turns decimal text into the nearest double, ties to even, by exact integer arithmetic. The text
 * is first reduced to significant digits and a power of ten, which become a fraction of two big
 * integers. That fraction is scaled by powers of two until its quotient has 54 bits, long division
 * finds them, and the remainder tells a true tie from a value just above one. Malformed text, and
 * a non-zero value that would round to zero or infinity, give nullopt.
 */
#include "base/decimal_number.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

namespace {

// An unsigned integer of any size, 32 bits a word, lowest word first.
class BigInt {
public:
    explicit BigInt(uint32_t v = 0) {
        if (v) m_w.push_back(v);
    }

    void MulAdd(uint32_t factor, uint32_t addend) {
        uint64_t carry = addend;
        for (uint32_t& w : m_w) {
            // Cannot overflow: the largest product plus the largest carry is still below 2^64.
            const uint64_t t = uint64_t{w} * factor + carry;
            w = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) m_w.push_back(static_cast<uint32_t>(carry));
    }
    void MulPow10(int n) {
        // 10^9 is the largest power of ten that fits a word, so 10^20 takes two of these steps and
        // two by 10.
        for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
        for (; n > 0; --n) MulAdd(10, 0);
    }
    void ShiftLeft(int bits) {
        if (m_w.empty() || bits == 0) return;
        m_w.insert(m_w.begin(), static_cast<size_t>(bits / 32), 0u);
        // A shift by whole words must skip this part, since w >> 32 is undefined for a 32-bit
        // word.
        if (const int b = bits % 32) {
            uint32_t carry = 0;
            for (uint32_t& w : m_w) {
                const uint32_t next = w >> (32 - b);
                w = w << b | carry;
                carry = next;
            }
            if (carry) m_w.push_back(carry);
        }
    }
    void ShiftRightOne() {
        for (size_t i = 0; i < m_w.size(); ++i) m_w[i] = m_w[i] >> 1 | (i + 1 < m_w.size() ? m_w[i + 1] << 31 : 0u);
        Trim();
    }
    // *this -= b, for b <= *this.
    void Subtract(const BigInt& b) {
        int64_t borrow = 0;
        for (size_t i = 0; i < m_w.size(); ++i) {
            int64_t t = int64_t{m_w[i]} - (i < b.m_w.size() ? b.m_w[i] : 0u) - borrow;
            borrow = t < 0;
            m_w[i] = static_cast<uint32_t>(t + (borrow << 32));
        }
        Trim();
    }
    // For a non-zero value v this is the n with 2^(n-1) <= v < 2^n: 5 gives 3.
    int Bits() const {
        if (m_w.empty()) return 0;
        int top = 32;
        while (!(m_w.back() >> (top - 1) & 1u)) --top;
        return static_cast<int>(m_w.size() - 1) * 32 + top;
    }
    bool Zero() const { return m_w.empty(); }
    friend int Compare(const BigInt& a, const BigInt& b) {
        if (a.m_w.size() != b.m_w.size()) return a.m_w.size() < b.m_w.size() ? -1 : 1;
        for (size_t i = a.m_w.size(); i-- > 0;)
            if (a.m_w[i] != b.m_w[i]) return a.m_w[i] < b.m_w[i] ? -1 : 1;
        return 0;
    }

private:
    void Trim() {
        while (!m_w.empty() && m_w.back() == 0) m_w.pop_back();
    }
    // The top word is never zero and zero is the empty vector; Compare and Bits rely on it, so
    // whatever can clear the top word calls Trim.
    std::vector<uint32_t> m_w;
};

// More significant digits than this never change the rounding beyond what one
// non-zero digit after them does: a double's halfway points need at most 767.
constexpr size_t kMaxDigits = 800;

}  // namespace

std::optional<double> DecimalNumber(std::string_view s) {
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative || (i < s.size() && s[i] == '+')) ++i;
    std::string digits;    // significant digits, leading zeros dropped
    int64_t exponent = 0;  // the value is digits * 10^exponent
    bool any = false, point = false, dropped = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        if (digits.empty() && c == '0') {
            // A zero between the point and the first digit only moves the scale: 0.05 becomes
            // digits "5", exponent -2.
            if (point) --exponent;
            continue;
        }
        if (digits.size() < kMaxDigits) {
            digits += c;
            if (point) --exponent;
        } else {
            dropped = dropped || c != '0';
            if (!point) ++exponent;
        }
    }
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool down = i < s.size() && s[i] == '-';
        if (down || (i < s.size() && s[i] == '+')) ++i;
        // Without this check "1e" and "1e+" would pass as 1.
        if (i == s.size()) return std::nullopt;
        int64_t e = 0;
        // The cap keeps a long exponent from overflowing.
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) e = std::min<int64_t>(e * 10 + (s[i] - '0'), 1000000);
        exponent += down ? -e : e;
    }
    if (i != s.size()) return std::nullopt;
    if (digits.empty()) return negative ? -0.0 : 0.0;
    // The extra 1 stands for the lost non-zero tail, so a value just above a halfway point does
    // not look like a tie.
    if (dropped) digits += '1', --exponent;

    // Far past the largest double rounds to infinity, far below half the
    // smallest to 0: both are out of range.
    const int64_t magnitude = static_cast<int64_t>(digits.size()) + exponent;  // value < 10^magnitude
    if (magnitude > 310 || magnitude < -330) return std::nullopt;

    BigInt num, den(1);
    for (char c : digits) num.MulAdd(10, static_cast<uint32_t>(c - '0'));
    if (exponent > 0)
        num.MulPow10(static_cast<int>(exponent));
    else
        den.MulPow10(static_cast<int>(-exponent));

    // value = num / den = (q + rest) * 2^u with 2^53 <= q < 2^54 and rest in [0, 1).
    int u = num.Bits() - den.Bits() - 54;
    if (u >= 0)
        den.ShiftLeft(u);
    else
        num.ShiftLeft(-u);
    // The bit counts put num / den between 2^53 and 2^55, so doubling den at most once brings the
    // quotient below 2^54.
    BigInt top = den;
    top.ShiftLeft(54);
    while (Compare(num, top) >= 0) den.ShiftLeft(1), top.ShiftLeft(1), ++u;
    BigInt bottom = den;
    bottom.ShiftLeft(53);
    while (Compare(num, bottom) < 0) num.ShiftLeft(1), --u;
    uint64_t q = 0;
    for (int bit = 53; bit >= 0; --bit) {
        if (Compare(num, bottom) >= 0) num.Subtract(bottom), q |= uint64_t{1} << bit;
        bottom.ShiftRightOne();
    }
    const bool sticky = !num.Zero();

    // The last place kept: 2^(u+1) for a normal double, 2^-1074 below them.
    const int last = std::max(u + 1, -1074);
    // At least 1, so half is well defined; it grows below the normal range, where fewer bits are
    // kept.
    const int shift = last - u;
    if (shift > 55) return std::nullopt;  // below half the smallest double
    const uint64_t low = q & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
    uint64_t m = q >> shift;
    // 9007199254740993 gives q = 2^53 + 1 and no remainder: a tie with m = 2^52 even, so it stays
    // and the result is 9007199254740992.
    if (low > half || (low == half && (sticky || (m & 1)))) ++m;
    if (m == 0) return std::nullopt;
    const double v = std::ldexp(static_cast<double>(m), last);
    if (std::isinf(v)) return std::nullopt;
    return negative ? -v : v;
}

}  // namespace orv
