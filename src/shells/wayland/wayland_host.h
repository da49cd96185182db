#pragma once

#include <cstdint>
#include <functional>

#include "shells/wayland/layer_surface.h"
#include "shells/wayland/page_ring.h"
#include "shells/wayland/shm_buffers.h"
#include "shells/posix/tick_source.h"
#include "shells/wayland/wayland_link.h"
#include "shells/x11/fps_readout.h"
#include "show/frame_profile.h"
#include "show/front_door.h"
#include "show/host.h"
#include "show/single_copy_lock.h"

namespace orv {

// The host seam for a show on one layer surface: the surface's size, in the
// output's physical pixels, is the display mode (a new size rebuilds the
// show's screen surfaces at the next dispatch point); Present commits the
// changed tiles from buffers the show drew straight into. The cursor counter
// is kept and read by the shell (a hidden cursor is a null cursor over our
// surfaces). The connection's end ends the process with status 0.
class WaylandHost : public Host {
public:
    // pacesItself: PaceFrame sleeps; else the caller paces a round of shows.
    // lock: released before the end, or none. atDispatch: the shell's own
    // work at each dispatch point.
    WaylandHost(WaylandLink& link, LayerSurface& surface, TickSource& ticks, FpsReadout* fps, SingleCopyLock* lock,
                bool pacesItself, std::function<void()> atDispatch = {});

    // Once the show has started: the show whose surfaces follow the surface's size.
    void Attach(FrontDoor& show) { m_show = &show; }
    // Where the show puts each frame's times for the read-out; none without one.
    FrameProfile* Profile() { return m_fps ? &m_profile : nullptr; }

    int32_t GetTickCount() override { return m_ticks.Now(); }
    void PaceFrame() override;
    bool BeginPause() override { return m_pacesItself && m_ticks.BeginPause(); }
    void Sleep(int milliseconds) override { m_ticks.Sleep(milliseconds); }
    int ShowCursor(bool show) override { return m_cursorCounter += show ? 1 : -1; }
    bool CursorHidden() const { return m_cursorCounter < 0; }
    // The overlay layer is above every window already.
    void SetWindowTopmost() override {}
    void HideWindow() override { m_surface.Unmap(); }
    void DispatchMessages() override;

    int DisplayWidth() const override { return m_width; }
    int DisplayHeight() const override { return m_height; }

    void Present(Surface& primary) override;

    const PageRing& Pages() const { return m_pages; }

protected:
    void DoEndProgram(int status) override;

private:
    // Status 0 when the compositor ended, 1 with a line when it refused us.
    [[noreturn]] void ConnectionLost();
    // A configure acted upon: its size, and the show's surfaces at it.
    void FollowSurface();

    WaylandLink& m_link;
    LayerSurface& m_surface;
    TickSource& m_ticks;
    FpsReadout* m_fps;
    SingleCopyLock* m_lock;
    bool m_pacesItself;
    bool m_partsDue = false;
    std::function<void()> m_atDispatch;
    SurfaceBuffers m_buffers;
    PageRing m_pages{m_buffers};
    FrameProfile m_profile;
    FrontDoor* m_show = nullptr;
    int m_width, m_height;
    int m_cursorCounter = 0;
};

}  // namespace orv
