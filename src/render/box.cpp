/*
 * Overwrites the caller's four vertices with a flat rectangle and submits them to the device at
 * once.
 */
#include "render/box.h"

#include "display/api/colour.h"

namespace orv {

void DRAW_BOX(Device& device, std::array<TLVertex, 4>& QuadVertices, double x1, double y1, double x2, double y2,
              uint32_t colour) {
    const float left = ToSingle(x1), top = ToSingle(y1), right = ToSingle(x2), bottom = ToSingle(y2);
    // Strip order, not perimeter order: both triangles share the diagonal from top right to bottom
    // left.
    CreateD3DTLVertex(left, top, 0, 1, colour, 0, 0, 0, QuadVertices[0]);
    CreateD3DTLVertex(right, top, 0, 1, colour, 0, 1, 0, QuadVertices[1]);
    CreateD3DTLVertex(left, bottom, 0, 1, colour, 0, 0, 1, QuadVertices[2]);
    CreateD3DTLVertex(right, bottom, 0, 1, colour, 0, 1, 1, QuadVertices[3]);
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, QuadVertices.data(), 4, 0);
}

}  // namespace orv
