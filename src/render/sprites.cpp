#include "render/sprites.h"

#include "render/blend.h"

namespace orv {

namespace {

void BeginSprites(const SpriteScene& scene) {
    scene.device.BeginScene();
    ADD_DRAW_MODE(scene.device);
    // Without the glow nothing is bound: composition unbinds every texture
    // before the end of each frame, so the stage is already empty.
    if (scene.UseTexture == 1) scene.device.SetTexture(0, scene.GlowTexture);
}

void DrawQuad(const SpriteScene& scene) {
    scene.device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, scene.QuadVertices.data(), 4, 0);
}

}  // namespace

void EasyDraw(const SpriteScene& scene) {
    BeginSprites(scene);
    const ParticleTable& t = scene.particles;
    for (int i = 0; i < kUsableRows; ++i) {
        if (t.SlotUsed[i] != -1) continue;
        const Particle& p = t.rows[i];
        const int16_t size = SpriteSize(t, p);
        const auto projected = ProjectRow(p, size, scene.view, scene.ScreenW);
        if (!projected) continue;
        FillEasyQuad(scene.QuadVertices, *projected, SpriteColour(p));
        DrawQuad(scene);
    }
}

void NormalDraw(const SpriteScene& scene) {
    BeginSprites(scene);
    const ParticleTable& t = scene.particles;
    for (int i = 0; i < kUsableRows; ++i) {
        if (t.SlotUsed[i] != -1) continue;
        const Particle& p = t.rows[i];
        const int16_t size = SpriteSize(t, p);
        const auto projected = ProjectRow(p, size, scene.view, scene.ScreenW);
        if (!projected) continue;
        const uint32_t colour = SpriteColour(p);
        const TailShape tail = MakeTailShape(p, scene.view, projected->H);
        FillTailQuad(scene.QuadVertices, *projected, tail, colour);
        DrawQuad(scene);
        FillHeadQuad(scene.QuadVertices, *projected, tail, colour);
        DrawQuad(scene);
    }
}

}  // namespace orv
