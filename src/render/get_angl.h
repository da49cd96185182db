#pragma once

#include <cstdint>

namespace orv {

// The direction of (x, y) in whole degrees, rounded down, between -180 and 180.
// The constants 1.5708 and 3.14159 are not quite pi / 2 and pi, so straight down
// the screen gives 90 but straight up (and the zero vector) gives -91.
int16_t GetAngl(double x, int16_t y);

}  // namespace orv
