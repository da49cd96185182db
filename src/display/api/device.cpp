/*
 * Keeps the render state, texture and pixel path for one target, and turns strips into calls on
 * the rasterizer. Every accepted change to these ends in UpdateSpan, which derives the blend rule
 * and has the rasterizer choose its pixel loop, so DrawPrimitive itself does no choosing. Held
 * batches add an order to keep: the work given to BeginBatch runs first, then the held draws, then
 * whatever is drawn or batched next. Refused calls throw Failure before changing anything.
 */
#include "display/api/device.h"

#include <bit>

#include "base/failure.h"

namespace orv {

namespace {

bool KnownBlend(int value) {
    return value == D3DBLEND_ZERO || value == D3DBLEND_ONE || value == D3DBLEND_SRCALPHA ||
           value == D3DBLEND_INVSRCALPHA;
}

BlendFactor FactorOf(int blend) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return BlendFactor::Zero;
        case D3DBLEND_SRCALPHA:
            return BlendFactor::SourceAlpha;
        case D3DBLEND_INVSRCALPHA:
            return BlendFactor::InverseSourceAlpha;
        default:
            return BlendFactor::One;  // D3DBLEND_ONE
    }
}

// Stage 0 alpha: its first argument reads 255 for the texture (no texture
// has an alpha channel, and an empty stage reads as opaque white) and the
// diffuse alpha otherwise; the second argument is the diffuse alpha, which a
// disabled stage passes on too.
AlphaFrom AlphaOf(int op, int arg1) {
    const bool firstOpaque = arg1 == D3DTA_TEXTURE;
    switch (op) {
        case D3DTOP_SELECTARG1:
            return firstOpaque ? AlphaFrom::Opaque : AlphaFrom::Diffuse;
        case D3DTOP_MODULATE:
            // Both arguments are then the diffuse alpha, so an alpha of one half acts as a
            // quarter.
            return firstOpaque ? AlphaFrom::Diffuse : AlphaFrom::DiffuseSquared;
        default:
            return AlphaFrom::Diffuse;  // D3DTOP_SELECTARG2, D3DTOP_DISABLE
    }
}

BlendRule RuleOf(const RenderState& s) {
    BlendRule rule;
    rule.alpha = AlphaOf(s.alphaOp, s.alphaArg1);
    // With blending off the factors stay as BlendRule initialises them, whatever SRCBLEND and
    // DESTBLEND were set to; only the alpha source is still derived.
    if (s.alphaBlend) {
        rule.source = FactorOf(s.srcBlend);
        rule.destination = FactorOf(s.destBlend);
    }
    return rule;
}

}  // namespace

Device::Device(Surface& target) : m_target(target) {}

void Device::BeginScene() {
    if (m_inScene) throw Failure("BeginScene inside a scene");
    m_inScene = true;
}

void Device::EndScene() {
    if (!m_inScene) throw Failure("EndScene outside a scene");
    m_inScene = false;
}

void Device::SetRenderState(int state, int value) {
    switch (state) {
        case D3DRENDERSTATE_SRCBLEND:
        case D3DRENDERSTATE_DESTBLEND:
            if (!KnownBlend(value)) throw Failure("blend factor not offered: " + std::to_string(value));
            (state == D3DRENDERSTATE_SRCBLEND ? m_state.srcBlend : m_state.destBlend) = value;
            break;
        case D3DRENDERSTATE_ALPHABLENDENABLE:
            m_state.alphaBlend = value != 0;
            break;
        case D3DRENDERSTATE_COLORKEYENABLE:
            m_state.colorKey = value != 0;
            break;
        default:
            throw Failure("render state not offered: " + std::to_string(state));
    }
    UpdateSpan();
}

void Device::SetTextureStageState(int stage, int type, int value) {
    if (stage != 0) throw Failure("texture stage not offered: " + std::to_string(stage));
    switch (type) {
        case D3DTSS_ALPHAOP:
            // The four operations are consecutive numbers in Direct3D, 1 to 4, so a range test
            // covers them.
            if (value < D3DTOP_DISABLE || value > D3DTOP_MODULATE)
                throw Failure("alpha operation not offered: " + std::to_string(value));
            m_state.alphaOp = value;
            break;
        case D3DTSS_ALPHAARG1:
            if (value != D3DTA_DIFFUSE && value != D3DTA_CURRENT && value != D3DTA_TEXTURE)
                throw Failure("alpha argument not offered: " + std::to_string(value));
            m_state.alphaArg1 = value;
            break;
        default:
            throw Failure("texture stage state not offered: " + std::to_string(type));
    }
    UpdateSpan();
}

void Device::SetTexture(int stage, const Surface* texture) {
    if (stage != 0) throw Failure("texture stage not offered: " + std::to_string(stage));
    // Null skips the size test. A side of 64 passes; 0 and 96 are refused.
    if (texture && (!std::has_single_bit(static_cast<unsigned>(texture->Width())) ||
                    !std::has_single_bit(static_cast<unsigned>(texture->Height()))))
        throw Failure("texture sides must be powers of two");
    // Only the pointer is kept, so the surface must outlive its binding.
    m_texture = texture;
    UpdateSpan();
}

void Device::UpdateSpan() {
    // The rule has to be rebuilt first, as the choice of loop takes it in.
    m_blend = RuleOf(m_state);
    m_raster.Choose(m_blend, m_texture, m_path);
}

void Device::BeginBatch(bool toHold, std::function<void()> first) {
    // Held draws come first, and what they follow before them.
    if (HoldsBatch()) EndBatch();
    m_batch.Open(toHold, first != nullptr);
    // The earlier batch had to end above, since this assignment would discard its first work if
    // that were still waiting.
    m_first = std::move(first);
    if (!m_batch.IsOpen()) RunFirst();
}

void Device::RunFirst() noexcept {
    if (!m_first) return;
    // Taken out first: what it draws must not find it again.
    const std::function<void()> first = std::move(m_first);
    // A moved-from std::function has no specified content, so it is emptied explicitly for the
    // tests here and in HoldsBatch.
    m_first = nullptr;
    first();
}

void Device::SetRasterPath(RasterPath path) {
    m_path = path;
    UpdateSpan();
}

void Device::DrawPrimitive(int primitiveType, int vertexFormat, const TLVertex* vertices, int count, int /*flags*/) {
    // Every check comes before held draws are touched, so a refused call leaves them waiting.
    if (!m_inScene) throw Failure("DrawPrimitive outside a scene");
    if (primitiveType != D3DPT_TRIANGLESTRIP) throw Failure("primitive type not offered");
    if (vertexFormat != D3DFVF_TLVERTEX) throw Failure("vertex format not offered");
    if (vertices == nullptr || count < 3) throw Failure("DrawPrimitive without a whole triangle");
    if (m_target.DcOut() || (m_texture && m_texture->DcOut())) throw Failure("DrawPrimitive on a busy surface");

    // Held draws come first, in their order.
    if (HoldsBatch()) EndBatch();
    // While a batch is open HoldsBatch is false, so a draw inside it does not end it.
    m_raster.DrawStrip(vertices, count);
}

}  // namespace orv
