/*
 * Turns a vector into whole degrees through the arctangent of y / x, handling x = 0 apart to avoid
 * the division.
 */
#include "render/get_angl.h"

#include <cmath>

#include "base/exact_math.h"
#include "base/numeric.h"

namespace orv {

int16_t GetAngl(double x, int16_t y) {
    double angle;
    if (x == 0) {
        angle = y > 0 ? 1.5708 : -1.5708;
    } else if (x > 0) {
        angle = Atan(y / x);
    } else {
        // The arctangent covers only the right half, so half a turn is added and the result
        // wrapped: (-1, -1) gives 3.927, then -2.356, so -135.
        angle = Atan(y / x) + 3.14159;
        if (angle > 3.14159) angle -= 6.28318;
    }
    return Round16(std::floor(180 * angle / 3.14159));
}

}  // namespace orv
