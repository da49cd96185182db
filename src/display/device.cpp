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
