#pragma once

#include "display/raster/polygon_walk.h"

namespace orv {

// Every polygon lights the tiles under its bounds b.
inline void NoteCovered(const Bounds& b, Canvas& target) {
    if (target.TileSkipping()) target.NoteWritten(RowAt(b.minX), RowAt(b.minY), RowAt(b.maxX), RowAt(b.maxY));
}

// Walks the polygon p of n vertices onto target with walk, in bands of rows
// on the target's drawing threads (more than one); in one piece when it is
// small.
void WalkBanded(PolygonWalk walk, const FixedPoint* p, int n, Canvas& target, const SpanConstants& k);

// Walks the polygon p of n vertices onto target with walk: in bands of rows
// on the target's drawing threads when it is large, in one piece otherwise.
// The pixels are the same either way.
inline void WalkInBands(PolygonWalk walk, const FixedPoint* p, int n, Canvas& target, const SpanConstants& k) {
    NoteCovered(BoundsOf(p, n), target);
    // One thread: in one piece, without a call for the bands' sake.
    if (target.Bands().Threads() == 1)
        walk(p, n, target, k, 0, target.Height());
    else
        WalkBanded(walk, p, n, target, k);
}

}  // namespace orv
