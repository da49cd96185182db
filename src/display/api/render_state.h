#pragma once

namespace orv {

// Render states, blend factors and texture-stage values the device knows, with
// the numbers Direct3D gives them.
enum : int {
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_COLORKEYENABLE = 41,
};
enum : int { D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6 };
enum : int { D3DTSS_ALPHAOP = 4, D3DTSS_ALPHAARG1 = 5 };
enum : int { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4 };
enum : int { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2 };

// The device's state, each field at Direct3D's default until set: blending
// off, and when on, source x 1 + destination x 0; stage 0's alpha is its
// first argument, the texture's.
struct RenderState {
    int srcBlend = D3DBLEND_ONE;
    int destBlend = D3DBLEND_ZERO;
    bool alphaBlend = false;
    // Kept, but no surface has a colour key, so nothing is ever keyed out.
    bool colorKey = false;
    // Stage 0 alpha: the second argument stays at its default, the diffuse alpha.
    int alphaOp = D3DTOP_SELECTARG1;
    int alphaArg1 = D3DTA_TEXTURE;
};

}  // namespace orv
