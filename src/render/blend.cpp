#include "render/blend.h"

namespace orv {

// FIXME: the graphics layer fills these in.
void ADD_DRAW_MODE(Device&) {}
void MIX_DRAW_MODE(Device&) {}

}  // namespace orv
