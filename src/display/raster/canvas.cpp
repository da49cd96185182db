/*
 * Switches tile skipping, presuming light everywhere at first, since writes made while off went
 * unrecorded.
 */
#include "display/raster/canvas.h"

namespace orv {

void Canvas::SetTileSkipping(bool on) {
    m_tileSkipping = on;
    if (on) m_tiles.MarkAll();
}

}  // namespace orv
