/*
 * Switches the device between two blend modes that differ only in the destination factor. Each
 * call sets the whole group of states, so the modes can follow one another in any order, and a
 * mode stays in force until the states change again.
 */
#include "render/blend.h"

namespace orv {

namespace {

constexpr int kTrue = -1;

void SetDrawMode(Device& device, int destBlend) {
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, kTrue);
    device.SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, kTrue);
    device.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRENDERSTATE_DESTBLEND, destBlend);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
}

}  // namespace

// Source 100 at alpha 0.5 over 80 gives 130; the old pixel is never darkened.
void ADD_DRAW_MODE(Device& device) { SetDrawMode(device, D3DBLEND_ONE); }
void MIX_DRAW_MODE(Device& device) { SetDrawMode(device, D3DBLEND_INVSRCALPHA); }

}  // namespace orv
