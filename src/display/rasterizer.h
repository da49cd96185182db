#pragma once

#include "display/render_state.h"
#include "display/surface.h"
#include "display/tl_vertex.h"

namespace orv {

// Which pixel loops draw: the fast ones, or the plain reference loops that the
// tests hold the fast ones to.
enum class RasterPath { Fast, Reference };

struct SpanConstants;
struct FixedPoint;

// Everything about a draw that the render state decides, chosen once per draw:
// the pixel loop (no per-pixel switch on blend or texture) and how the
// triangle's colour turns into blend factors.
class TriangleRasterizer {
public:
    TriangleRasterizer(Surface& target, const RenderState& state, const Surface* texture, RasterPath path);

    // Draws one triangle unless it runs counter-clockwise on screen, flat
    // shaded with the colour of its first vertex. Non-finite coordinates draw
    // nothing; everything is clipped to the target.
    void Draw(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2) const;

private:
    using WalkFn = void (*)(const FixedPoint (&)[3], Surface&, const SpanConstants&);

    void Prepare(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, SpanConstants& k) const;
    void DrawClipped(const TLVertex& v0, const TLVertex& v1, const TLVertex& v2, const SpanConstants& k) const;

    Surface& m_target;
    const Surface* m_texture;
    WalkFn m_walk;
    int m_srcBlend, m_destBlend;
    bool m_alphaBlend;
    int m_alphaOp, m_alphaArg1;
};

}  // namespace orv
