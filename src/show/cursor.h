#pragma once

#include <cstdint>

#include "show/host.h"

namespace orv {

// Hides (show = 0) or shows (show = -1) the cursor by stepping the system's
// cursor display counter, at most 16 calls; any other flag makes one call.
void Mouse_cu(Host& host, int16_t show);

}  // namespace orv
