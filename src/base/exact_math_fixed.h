#pragma once

#include <cstdint>

// Unsigned fixed-point numbers of up to kMaxLimbs 32-bit words after the
// binary point and one before it, for the slow path of Sin, Cos and Atan.
// Every operation truncates: its result lies at most one unit of the last
// place (2^(-32 n), "one ulp" here) below the exact one, which is what the
// slow path's error counts rely on.
namespace orv::exact_math {

constexpr int kMaxLimbs = 72;

struct Fixed {
    int n = 0;  // words after the binary point
    // w[0] is the least significant word, w[n] the integer part:
    // value = sum of w[i] 2^(32 (i - n)).
    uint32_t w[kMaxLimbs + 1] = {};
};

Fixed MakeFixed(int n, uint32_t integer = 0);
bool IsZero(const Fixed& a);
bool Less(const Fixed& a, const Fixed& b);

// a + b and a - b (a >= b), exact; the integer part must not overflow.
Fixed Add(const Fixed& a, const Fixed& b);
Fixed Sub(const Fixed& a, const Fixed& b);
// a + k ulps and a - k ulps (0 when a is smaller), exact.
Fixed AddUlps(const Fixed& a, uint32_t k);
Fixed SubUlps(const Fixed& a, uint32_t k);

// a b, a / d and a / 2^s, truncated; a b must stay below 2^32.
Fixed Mul(const Fixed& a, const Fixed& b);
Fixed DivSmall(const Fixed& a, uint32_t d);
Fixed ShiftRight(const Fixed& a, int s);

// num / den 2^scale truncated to n words, for num < den < 2^62 and a result below 1.
Fixed Quotient(uint64_t num, uint64_t den, int scale, int n);

// |x| exactly; x must be a multiple of 2^(-32 n) below 2^32.
Fixed FromDouble(double x, int n);

// The value rounded to the nearest double, ties to even (a positive value
// below 2^-1000 is not supported), or truncated toward zero.
double RoundToDouble(const Fixed& a);
double TruncateToDouble(const Fixed& a);

}  // namespace orv::exact_math
