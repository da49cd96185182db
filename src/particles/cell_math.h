#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace orv {

// Inline forms of the checked helpers for the update's hot loop. They give the
// same results; on the failure path they defer to base/numeric, which raises
// the failure with its usual message.

// Nearest integer, ties to even: adding and removing 1.5 x 2^52 leaves an
// integer rounded in the default mode, exact for |v| < 2^51. Anything larger,
// infinite or NaN lands outside the range and goes to Round16.
inline int16_t Store16(double v) {
    constexpr double kShift = 0x1.8p52;
    const double r = (v + kShift) - kShift;
    if (r >= -32768.0 && r <= 32767.0) return static_cast<int16_t>(r);
    return Round16(v);
}

inline int16_t Fit16(int v) {
    if (v >= -32768 && v <= 32767) return static_cast<int16_t>(v);
    return Check16(v);
}

// A cell moved by a tenth of its velocity: rounded(x + v / 10) exactly, in
// tenths, so no division is needed. The real quotient never lies closer than
// a tenth to a half unless it is one, so this equals the double computation.
// Branch-free: the rests of moving sparks follow no pattern a predictor learns.
inline int16_t MoveCell(int16_t x, int16_t v) {
    constexpr int kBias = 65536;  // keeps the tenths positive, so / and % floor
    const unsigned tenths = static_cast<unsigned>(10 * (x + kBias) + v);
    const int whole = static_cast<int>(tenths / 10) - kBias;
    const unsigned rest = tenths % 10;
    // Up when past the half, or on it from an odd whole: ties to even.
    return Fit16(whole + ((rest + (whole & 1)) > 5));
}

}  // namespace orv
