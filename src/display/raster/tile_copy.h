#pragma once

#include <vector>

#include "display/raster/canvas.h"

namespace orv {

// Tile columns c0..c1-1 of a row of tiles: neighbouring tiles that a pass
// treats alike.
struct TileRun {
    int c0, c1;
};

// True when every pixel of the tile is 0.
bool TileBlack(const Canvas& canvas, int column, int row);

// The copy of the whole of from onto to (both the same size, both keeping
// tiles): copies the tiles where either holds light and leaves the rest,
// black on both sides, alone. to's tiles then hold what from's hold, and the
// copied ones are marked changed. Returns the number of tiles copied.
int CopyLitTiles(Canvas& to, const Canvas& from);

// One row of tiles of that copy in two steps, for a pass that does more to
// each pixel row: the runs of tiles that row of tiles copies (the tiles'
// flags set as the copy leaves them; returns the tiles), then the copy of
// pixel row y of them. The copy streams past the caches, so StreamFence must
// follow before the pixels are read elsewhere.
int PlanCopyRow(Canvas& to, const Canvas& from, int row, std::vector<TileRun>& runs);
void CopyRuns(Canvas& to, const Canvas& from, int y, const std::vector<TileRun>& runs);

// The tiles a copy of the whole of from onto to would copy: every tile
// unless both keep tiles and are of one size.
int TilesToCopy(const Canvas& to, const Canvas& from);

}  // namespace orv
