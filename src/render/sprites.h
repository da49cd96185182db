#pragma once

#include <cstdint>

#include "display/api/device.h"
#include "display/api/surface.h"
#include "particles/table.h"
#include "render/projection.h"
#include "render/sprite_quads.h"

namespace orv {

// What the particle drawing reads and writes: the device, the shared vertex
// buffer, the table, the camera terms and the display width.
struct SpriteScene {
    Device& device;
    Quad& QuadVertices;
    const ParticleTable& particles;
    ViewTerms view;
    int16_t ScreenW;
    int16_t UseTexture;          // 1: draw with the glow
    const Surface* GlowTexture;  // 128 x 128
};

// The first drawing of a frame, inside the frame's open scene: both set the
// additive mode and, when UseTexture is 1, bind the glow, and leave both so.
// Rows are drawn in table order, one draw call per quad.

// One diamond per live particle.
void EasyDraw(const SpriteScene& scene);
// A tail kite along the particle's motion and then a turned diamond.
void NormalDraw(const SpriteScene& scene);

}  // namespace orv
