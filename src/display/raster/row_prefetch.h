#pragma once

#include "display/raster/canvas.h"
#include "display/raster/tl_vertex.h"

namespace orv {

// Asks for the target rows under a small strip of count vertices ahead of
// drawing it: a sprite touches a few pixels on each of many rows, and waiting
// for each row in turn would cost more than drawing it. Large strips stream
// row after row, which the hardware foresees itself; they are left alone.
void PrefetchRowsUnder(const Canvas& target, const TLVertex* v, int count);

}  // namespace orv
