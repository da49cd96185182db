#include "render/box.h"

namespace orv {

// FIXME: the graphics layer fills this in.
void DRAW_BOX(Device&, std::array<TLVertex, 4>&, double, double, double, double, uint32_t) {}

}  // namespace orv
