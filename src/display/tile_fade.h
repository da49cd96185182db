#pragma once

#include <cstdint>

namespace orv {

class Device;

// Draws a box of colour over the whole of the device's target, as a strip of
// four over (0, 0)-(width, height) in the current render state draws it. When
// the target skips dark tiles and the box cannot light a black pixel (its
// colour is black and no texture is bound), the box is drawn tile by tile
// over the lit tiles alone, and every tile it leaves all black is put out.
// Returns the tiles drawn over.
int FadeLitTiles(Device& device, uint32_t colour);

}  // namespace orv
