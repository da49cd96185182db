#pragma once

#include <cstdint>

#include "display/surface.h"

namespace orv {

// Render states, blend factors and texture-stage values the show uses, with
// the platform's numbers.
enum : int {
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_COLORKEYENABLE = 41,
};
enum : int { D3DBLEND_ONE = 2, D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6 };
enum : int { D3DTSS_ALPHAOP = 4, D3DTSS_ALPHAARG1 = 5 };
enum : int { D3DTOP_MODULATE = 4, D3DTA_TEXTURE = 2 };
enum : int { D3DPT_TRIANGLESTRIP = 5, D3DFVF_TLVERTEX = 0x1C4 };

// One pre-transformed vertex (screen position, reciprocal w, packed colours,
// texture coordinates).
struct TLVertex {
    float sx = 0, sy = 0, sz = 0, rhw = 1;
    uint32_t color = 0, specular = 0;
    float tu = 0, tv = 0;
};

// The Direct3D-like device drawing into one render target. Calls that the
// real platform would refuse raise Failure.
class Device {
public:
    explicit Device(Surface& target);

    Surface& Target() { return m_target; }

    void BeginScene();
    void EndScene();
    bool InScene() const { return m_inScene; }

    void SetRenderState(int state, int value);
    void SetTextureStageState(int stage, int type, int value);
    // nullptr unbinds.
    void SetTexture(int stage, const Surface* texture);
    // A strip of four vertices drawn as the triangles (0, 1, 2) and (1, 3, 2);
    // counter-clockwise triangles are culled.
    void DrawPrimitive(int primitiveType, int vertexFormat, const TLVertex* vertices, int count, int flags);

private:
    Surface& m_target;
    bool m_inScene = false;
};

}  // namespace orv
