#pragma once

#include <cstdint>

namespace orv {

class Device;
class Surface;

// The tiles each half of CopyAndFadeLitTiles touched.
struct CopyAndFadeParts {
    int copied = 0, faded = 0;
};

// The copy of the whole of the device's target onto screen, then the fade
// of the target by a box of colour, as CopyLitTiles followed by FadeLitTiles
// make them, pixel for pixel and tile for tile, but one pixel row at a time:
// the fade then finds the row in the cache that the copy has just read it
// into, instead of fetching the whole surface from memory again. Does
// nothing and returns false when the two cannot go together (the copy would
// be refused or not go by tiles, or the fade must draw its box whole); the
// caller then does them apart.
bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts);

}  // namespace orv
