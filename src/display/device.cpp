#include "display/device.h"

#include "base/failure.h"

namespace orv {

Device::Device(Surface& target) : m_target(target) {}

void Device::BeginScene() {
    if (m_inScene) throw Failure("BeginScene inside a scene");
    m_inScene = true;
}

void Device::EndScene() {
    if (!m_inScene) throw Failure("EndScene outside a scene");
    m_inScene = false;
}

}  // namespace orv

namespace orv {

// FIXME: render state, texturing and the rasterizer come with the graphics layer.
void Device::SetRenderState(int, int) {}
void Device::SetTextureStageState(int, int, int) {}
void Device::SetTexture(int, const Surface*) {}
void Device::DrawPrimitive(int, int, const TLVertex*, int, int) {}

}  // namespace orv
