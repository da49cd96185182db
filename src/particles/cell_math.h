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
inline int16_t MoveCell(int16_t x, int16_t v) {
    const int tenths = 10 * x + v;
    int whole = tenths / 10;
    int rest = tenths % 10;
    if (rest < 0) rest += 10, --whole;                  // floor
    if (rest > 5 || (rest == 5 && (whole & 1))) ++whole;  // nearest, ties to even
    return Fit16(whole);
}

}  // namespace orv
