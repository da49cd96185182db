#include "render/sprites.h"

#include "render/blend.h"

namespace orv {

namespace {

void BeginSprites(const SpriteScene& scene) {
    ADD_DRAW_MODE(scene.device);
    // Without the glow nothing is bound: composition unbinds every texture
    // before the end of each frame, so the stage is already empty.
    if (scene.UseTexture == 1) scene.device.SetTexture(0, scene.GlowTexture);
}

void DrawQuad(const SpriteScene& scene) {
    scene.device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, scene.QuadVertices.data(), 4, 0);
}

// Sets the additive mode, then hands every live row that passes the near limit, in
// row order, to draw with its projection.
template <typename DrawRow>
void DrawLiveRows(const SpriteScene& scene, DrawRow draw) {
    BeginSprites(scene);
    const ParticleTable& t = scene.particles;
    for (int i = 0; i < kUsableRows; ++i) {
        if (t.SlotUsed[i] != -1) continue;
        const Particle& p = t.rows[i];
        const auto projected = ProjectRow(p, SpriteSize(t, p), scene.view, scene.ScreenW);
        if (projected) draw(p, *projected);
    }
}

}  // namespace

void EasyDraw(const SpriteScene& scene) {
    DrawLiveRows(scene, [&](const Particle& p, const SpriteProjection& projected) {
        FillEasyQuad(scene.QuadVertices, projected, SpriteColour(p));
        DrawQuad(scene);
    });
}

void NormalDraw(const SpriteScene& scene) {
    DrawLiveRows(scene, [&](const Particle& p, const SpriteProjection& projected) {
        const uint32_t colour = SpriteColour(p);
        const TailShape tail = MakeTailShape(p, scene.view, projected.H);
        FillTailQuad(scene.QuadVertices, projected, tail, colour);
        DrawQuad(scene);
        FillHeadQuad(scene.QuadVertices, projected, tail, colour);
        DrawQuad(scene);
    });
}

}  // namespace orv
