#pragma once

#include "display/raster/canvas.h"
#include "display/raster/tl_vertex.h"

namespace orv {

// Asks for the target rows under a small strip of count vertices ahead of
// drawing it: a sprite touches a few pixels on each of many rows, and waiting
// for each row in turn would cost more than drawing it. Large strips stream
// row after row, which the hardware foresees itself; they are left alone.
void PrefetchRowsUnder(const Canvas& target, const TLVertex* v, int count);

// The same for the pixels x0..x1 of the rows y0..y1 - 1 (all on the target),
// when they are few: every cache line they touch.
void PrefetchSmallBox(const Canvas& target, int x0, int x1, int y0, int y1);

}  // namespace orv
