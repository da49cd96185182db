#pragma once

#include "display/raster/canvas.h"

namespace orv {

// Asks for the pixels x0..x1 of the target rows y0..y1 - 1 ahead of drawing a
// small polygon over them, every cache line they touch: a sprite touches a
// few pixels on each of many rows, and waiting for each row in turn costs
// more than drawing it. For the bands of a batch, whose rows were last in
// another thread's cache or in none. A polygon drawn at once on one thread
// does without: there it cost 5 % more drawing than it saved, at 720p to
// 2560 x 1600. Large boxes stream row after row, which the hardware foresees
// itself; they are left alone.
void PrefetchSmallBox(const Canvas& target, int x0, int x1, int y0, int y1);

}  // namespace orv
