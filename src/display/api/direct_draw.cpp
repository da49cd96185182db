/*
 * Creates surfaces and devices for a windowed display. SetCooperativeLevel must come before any
 * CreateSurface. The text renderer and band threads are handed over at creation, so a surface made
 * before they are set does not get them from here.
 */
#include "display/api/direct_draw.h"

#include "base/failure.h"

namespace orv {

void DirectDraw::SetCooperativeLevel(int flags) {
    // Other flags, such as DDSCL_MULTITHREADED, may be set alongside and are ignored.
    if ((flags & DDSCL_NORMAL) == 0) throw Failure("only the windowed cooperative level is offered");
    m_cooperative = true;
}

std::unique_ptr<Surface> DirectDraw::CreateSurface(const SurfaceDesc& desc) {
    if (!m_cooperative) throw Failure("CreateSurface before SetCooperativeLevel");
    if ((desc.flags & DDSD_CAPS) == 0) throw Failure("surface description without caps");
    std::unique_ptr<Surface> surface;
    if (desc.caps & DDSCAPS_PRIMARYSURFACE) {
        // The primary surface takes the display's size; the description's width and height are not
        // read.
        surface = std::make_unique<Surface>(m_display.DisplayWidth(), m_display.DisplayHeight());
    } else {
        if ((desc.flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
            throw Failure("off-screen surface without a size");
        surface = std::make_unique<Surface>(desc.width, desc.height);
    }
    surface->SetTextRenderer(m_textRenderer);
    surface->SetBands(m_bands);
    return surface;
}

void DirectDraw::GetDisplayMode(SurfaceDesc& desc) const {
    desc.width = m_display.DisplayWidth();
    desc.height = m_display.DisplayHeight();
}

std::unique_ptr<Device> Direct3D::CreateDevice(std::string_view guid, Surface& target) {
    if (guid != "IID_IDirect3DHALDevice") throw Failure("unknown device");
    // The device keeps a reference to the target, which must outlive it.
    return std::make_unique<Device>(target);
}

}  // namespace orv
