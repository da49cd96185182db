/*
 * Narrows results to 16 or 32 bits by computing in a wider type, testing the range and only then
 * casting, so an out-of-range value throws Failure instead of wrapping.
 */
#include "base/numeric.h"

#include <cmath>
#include <string>

#include "base/failure.h"

namespace orv {

namespace {

double RoundEven(double v) {
    // NaN would pass both range tests of the callers, since its comparisons are false.
    if (!std::isfinite(v)) throw Failure("not a finite number");
    return std::nearbyint(v);  // default rounding mode: nearest, ties to even
}

}  // namespace

int16_t Round16(double v) {
    const double r = RoundEven(v);
    // The rounded value is tested: 32767.4 gives 32767, while 32767.5 ties to 32768 and throws.
    if (r < -32768.0 || r > 32767.0) throw Failure("16-bit overflow: " + std::to_string(v));
    return static_cast<int16_t>(r);
}

int32_t Round32(double v) {
    const double r = RoundEven(v);
    if (r < -2147483648.0 || r > 2147483647.0) throw Failure("32-bit overflow: " + std::to_string(v));
    return static_cast<int32_t>(r);
}

int16_t Check16(long long v) {
    if (v < -32768 || v > 32767) throw Failure("16-bit overflow: " + std::to_string(v));
    return static_cast<int16_t>(v);
}

int16_t Add16(int a, int b) { return Check16(static_cast<long long>(a) + b); }
int16_t Sub16(int a, int b) { return Check16(static_cast<long long>(a) - b); }
int16_t Mul16(int a, int b) { return Check16(static_cast<long long>(a) * b); }
// Widened before negating, so -32768 becomes 32768 and throws.
int16_t Neg16(int a) { return Check16(-static_cast<long long>(a)); }

int32_t Add32(int64_t a, int64_t b) {
    const int64_t r = a + b;
    if (r < INT32_MIN || r > INT32_MAX) throw Failure("32-bit overflow: " + std::to_string(r));
    return static_cast<int32_t>(r);
}

}  // namespace orv
