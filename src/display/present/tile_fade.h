#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/raster/span_choice.h"
#include "display/raster/tile_copy.h"

namespace orv {

class Device;
class Surface;

// Draws a box of colour over the whole of the device's target, as a strip of
// four over (0, 0)-(width, height) in the current render state draws it. When
// the target skips dark tiles and the box cannot light a black pixel (its
// colour is black and no texture is bound), the box is drawn tile by tile
// over the lit tiles alone, and every tile it leaves all black is put out.
// Returns the tiles drawn over.
int FadeLitTiles(Device& device, uint32_t colour);

// The weight that box gives every old channel (floor(old * f / 255)) when
// it may go tile by tile, or nothing when it must be drawn whole.
std::optional<uint32_t> TileFadeFactor(Device& device, uint32_t colour);

// Room for one row of tiles of the fade to work in, and the pixel loops it
// runs on: the device's (see Device::SpanPath).
struct FadeScratch {
    explicit FadeScratch(RasterPath loops) : path(loops) {}
    RasterPath path;
    std::vector<TileRun> runs;
    std::vector<uint32_t> light;
};

// The fade of FadeLitTiles by the factor TileFadeFactor gave, on the calling
// thread alone, with scratch: for a pass on a thread of its own.
int FadeLitTilesHere(Surface& target, uint32_t fd, FadeScratch& scratch);

// One row of tiles of that fade, with the factor TileFadeFactor gave, in
// three steps, for a pass that does more to each pixel row: the lit tiles
// of the row of tiles (returns their number), the fade of pixel row y of
// them, and, after the last pixel row, the tiles' flags: changed, and put
// out where the fade left them all black.
int PlanFadeRow(const TileMap& tiles, int row, FadeScratch& scratch);
void FadeRuns(Surface& target, int y, uint32_t fd, FadeScratch& scratch);
void FinishFadeRow(TileMap& tiles, int row, const FadeScratch& scratch);

}  // namespace orv
