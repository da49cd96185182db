#pragma once

#include <cstdint>
#include <functional>

#include "display/api/render_state.h"
#include "display/api/surface.h"
#include "display/raster/blend_rule.h"
#include "display/raster/draw_batch.h"
#include "display/raster/rasterizer.h"
#include "display/raster/tl_vertex.h"

namespace orv {

enum : int { D3DPT_TRIANGLESTRIP = 5, D3DFVF_TLVERTEX = 0x1C4 };

// The Direct3D-like device drawing into one render target: no depth buffer,
// counter-clockwise triangles culled, colour = texture x diffuse with nearest
// texels, one texture stage. Calls out of order (a draw outside a scene, a
// second BeginScene) raise Failure, and so do states and values this device
// does not offer.
//
// Vertex colours are not interpolated: each triangle is shaded flat with the
// colour of its first vertex. Nothing draws with more than one colour: the
// boxes (DRAW_BOX, the tile fade's box) and the sprites give all four
// vertices of a quad one colour, so for them flat shading is exact.
class Device {
public:
    explicit Device(Surface& target);

    Surface& Target() { return m_target; }

    void BeginScene();
    void EndScene();
    bool InScene() const { return m_inScene; }

    // SRCBLEND and DESTBLEND take ZERO, ONE, SRCALPHA or INVSRCALPHA; the two
    // enables take any value, non-zero meaning true.
    void SetRenderState(int state, int value);
    // Stage 0 only: ALPHAOP (DISABLE, SELECTARG1, SELECTARG2, MODULATE) and
    // ALPHAARG1 (DIFFUSE, CURRENT, TEXTURE).
    void SetTextureStageState(int stage, int type, int value);
    // nullptr unbinds. A texture's sides must be powers of two.
    void SetTexture(int stage, const Surface* texture);
    // A strip of count vertices: triangle i is (i, i+1, i+2), every second one
    // turned round, so four vertices give (0, 1, 2) and (1, 3, 2).
    void DrawPrimitive(int primitiveType, int vertexFormat, const TLVertex* vertices, int count, int flags);

    // Between these the draws are held and then drawn together, in bands on
    // the target's drawing threads (see DrawBatch): for many small polygons
    // with nothing else touching the target or their textures in between.
    // With one drawing thread the draws go on at once. EndBatch draws what is
    // held; it does not throw.
    //
    // first, if any, is work on the target that the draws must follow (the
    // fade of the picture they go on) and that must not throw: it runs before
    // them wherever they are drawn, at once where they go on at once, and the
    // tiles they light are lit only after it.
    void BeginBatch(bool toHold = false, std::function<void()> first = {});
    void EndBatch() noexcept {
        RunFirst();
        m_batch.Finish();
    }
    // Or ends it holding its draws for a pass that draws them on a thread of
    // its own (DrawHeldBatch, then nothing else on the target before); a
    // draw that comes first has them drawn before it, as EndBatch would.
    void HoldBatch() noexcept { m_batch.Hold(); }
    // Also where the batch is empty but the work before it waits.
    bool HoldsBatch() const { return !m_batch.IsOpen() && (m_batch.Holding() || m_first); }
    void DrawHeldBatch() noexcept {
        RunFirst();
        m_batch.DrawHeld();
    }

    const RenderState& State() const { return m_state; }
    // The blend rule the state makes: what a pass that fades the target by
    // other means than drawing must follow.
    const BlendRule& Blend() const { return m_blend; }
    const Surface* Texture() const { return m_texture; }

    // The pixel loops to draw with, BestRasterPath() until set: tests and
    // benchmarks compare the paths.
    void SetRasterPath(RasterPath path);
    // The loops the draws run on: the path set, or SSE2 where AVX2 cannot run
    // (see ChooseSpan in span_choice.h).
    RasterPath SpanPath() const { return m_raster.Path(); }

private:
    // Picks the pixel loop for the state and texture, which change a few
    // times a frame, rather than on each of thousands of draws.
    void UpdateSpan();
    void RunFirst() noexcept;

    Surface& m_target;
    bool m_inScene = false;
    RenderState m_state;
    BlendRule m_blend;
    const Surface* m_texture = nullptr;
    RasterPath m_path = BestRasterPath();
    DrawBatch m_batch{m_target};
    std::function<void()> m_first;  // what the batch's draws follow
    Rasterizer m_raster{m_target, m_batch};
};

// The draws of a scope held in one batch of the device, after first (see
// BeginBatch). With hold, the scope ends holding them (see HoldBatch).
class BatchedDraws {
public:
    explicit BatchedDraws(Device& device, bool hold = false, std::function<void()> first = {})
        : m_device(device), m_hold(hold) {
        m_device.BeginBatch(hold, std::move(first));
    }
    ~BatchedDraws() { m_hold ? m_device.HoldBatch() : m_device.EndBatch(); }
    BatchedDraws(const BatchedDraws&) = delete;
    BatchedDraws& operator=(const BatchedDraws&) = delete;

private:
    Device& m_device;
    bool m_hold;
};

}  // namespace orv
