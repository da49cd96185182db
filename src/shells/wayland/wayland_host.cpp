#include "shells/wayland/wayland_host.h"

#include <chrono>
#include <cstdio>

#include <unistd.h>
#include <wayland-client.h>

#include "base/failure.h"
#include "shells/posix/frame_counter.h"

namespace orv {

WaylandHost::WaylandHost(WaylandLink& link, LayerSurface& surface, TickSource& ticks, FpsReadout* fps,
                         SingleCopyLock* lock, bool pacesItself, std::function<void()> atDispatch)
    : m_link(link), m_surface(surface), m_ticks(ticks), m_fps(fps), m_lock(lock), m_pacesItself(pacesItself),
      m_atDispatch(std::move(atDispatch)),
      m_buffers(
          link, surface.Surface(), [this] { return m_surface.Closed() || !m_surface.Output(); },
          [this] {
              if (m_atDispatch) m_atDispatch();
          }) {
    m_surface.Acknowledge();
    m_width = m_surface.PixelWidth();
    m_height = m_surface.PixelHeight();
}

void WaylandHost::PaceFrame() {
    if (!m_pacesItself) return;
    m_ticks.PaceFrame();
    if (m_fps) m_fps->Slept(kFramePauseMs);
}

void WaylandHost::DispatchMessages() {
    if (!m_link.Dispatch()) ConnectionLost();
    if (m_partsDue) {
        // The frame's parts are all in once its picture has gone up; the
        // next frame clears them.
        m_partsDue = false;
        m_fps->FrameParts(m_profile);
    }
    if (m_atDispatch) m_atDispatch();
    if (m_surface.ConfigurePending()) FollowSurface();
}

void WaylandHost::FollowSurface() {
    m_surface.Acknowledge();
    const int w = m_surface.PixelWidth(), h = m_surface.PixelHeight();
    if (w == m_width && h == m_height) return;
    m_width = w;
    m_height = h;
    // Between frames: the dispatch points lie outside the scene.
    if (m_show) m_show->Resize();
}

void WaylandHost::Present(Surface& primary) {
    if (m_fps) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        m_fps->FramePresented(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        // Onto the outgoing picture, which the show never reads back.
        const Rect box = m_fps->Draw(primary.Pixels(), primary.Width(), primary.Height());
        primary.NoteWritten(box.left, box.top, box.right, box.bottom);
        m_partsDue = m_show != nullptr;
    }
    if (m_pages.Present(primary)) {
        CountPresentedFrame();
        return;
    }
    if (m_link.Lost()) ConnectionLost();
    // Gone from the screen: the shell ends it, or this show, at the next dispatch point.
    if (m_surface.Closed() || !m_surface.Output()) return;
    throw Failure("no memory for the screen's buffers");
}

void WaylandHost::ConnectionLost() {
    if (!m_link.Refused()) EndProgram(0);
    std::fputs("orvandel: the Wayland compositor refused a request and closed the connection\n", stderr);
    EndProgram(1);
}

void WaylandHost::DoEndProgram(int status) {
    if (m_lock) m_lock->Release();
    wl_display_flush(m_link.Display());
    std::fflush(nullptr);
    // At once, from wherever it is called: the compositor frees what we had.
    _exit(status);
}

}  // namespace orv
