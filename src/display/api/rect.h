#pragma once

#include <cstdint>

#include "base/numeric.h"

namespace orv {

// A rectangle as Win32 lays it out: left, top, right, bottom, the last two exclusive.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Each number rounded to nearest, ties to even; outside 32 bits raises Failure.
inline Rect InRect(double left, double top, double right, double bottom) {
    Rect r;
    r.left = Round32(left);
    r.top = Round32(top);
    r.right = Round32(right);
    r.bottom = Round32(bottom);
    return r;
}

}  // namespace orv
