#include "shells/x11/hosted_host.h"

#include <cstdio>

#include <unistd.h>

namespace orv {

HostedHost::HostedHost(WindowFollower& window, TickSource& ticks, FpsReadout* fps, FrameLog& log, bool shmFiles)
    : m_window(window), m_ticks(ticks), m_fps(fps), m_log(log),
      m_presenter(
          window, [this] { m_window.Pump(*this, true); }, shmFiles),
      m_width(window.Width()), m_height(window.Height()), m_newWidth(m_width), m_newHeight(m_height) {
    // The readout goes onto the outgoing picture, which must then be a copy.
    m_presenter.BackPages(fps == nullptr);
}

void HostedHost::PaceFrame() {
    m_ticks.PaceFrame();
    if (m_fps) m_fps->Slept(kFramePauseMs);
}

void HostedHost::DispatchMessages() {
    m_window.Pump(*this, false);
    if (m_partsDue) {
        // The frame's parts are all in once its picture has gone up; the
        // next frame clears them.
        m_partsDue = false;
        m_fps->FrameParts(m_profile);
    }
    if (m_frameToLog) {
        m_frameToLog = false;
        m_log.FrameEnded(m_show->State());
    }
    if (m_show && (m_newWidth != m_width || m_newHeight != m_height)) {
        // Between frames: the dispatch points lie outside the scene.
        m_width = m_newWidth;
        m_height = m_newHeight;
        m_show->Resize();
    }
    if (m_exposed) {
        m_exposed = false;
        m_presenter.Redraw(m_show ? m_show->Screen() : nullptr);
    }
}

void HostedHost::Present(Surface& primary) {
    if (m_fps) {
        m_fps->FramePresented(MonotonicMilliseconds());
        // Onto the outgoing picture: the show never reads the screen surface
        // back, and the next copy lays the show's pixels over it again.
        const Rect box = m_fps->Draw(primary.Pixels(), primary.Width(), primary.Height());
        primary.NoteWritten(box.left, box.top, box.right, box.bottom);
    }
    m_presenter.Present(primary);
    m_frameToLog = m_log.On();
    m_partsDue = m_fps && m_show;
}

void HostedHost::Resized(int width, int height) {
    m_newWidth = width;
    m_newHeight = height;
}

void HostedHost::DoEndProgram(int status) {
    std::fflush(nullptr);
    // At once, from wherever it is called: the X server frees what we had.
    _exit(status);
}

}  // namespace orv
