#pragma once

#include "display/api/surface.h"
#include "shells/x11/fps_readout.h"
#include "shells/x11/frame_log.h"
#include "shells/x11/tick_source.h"
#include "shells/x11_screen/image_presenter.h"
#include "shells/x11_screen/window_follower.h"
#include "show/frame_profile.h"
#include "show/front_door.h"
#include "show/host.h"

namespace orv {

// The host seam as a hosted saver: the host's window is the display. Its
// size is the display mode, so the show never waits for a mode; a new size
// rebuilds the show's screen surfaces at the next dispatch point. The cursor,
// the stacking order and the window's visibility belong to the host and are
// never touched. Present hands the picture to the server and goes on. The
// window's end, or the connection's, ends the process with status 0.
class HostedHost : public Host, private WindowEvents {
public:
    // fps: the read-out to draw, or none; shmFiles: as ImagePresenter's filePassing.
    HostedHost(WindowFollower& window, TickSource& ticks, FpsReadout* fps, FrameLog& log, bool shmFiles = true);

    // Once the show has started: the show whose surfaces follow the window's
    // size.
    void Attach(FrontDoor& show) { m_show = &show; }
    // Where the show puts each frame's times for the read-out; none without one.
    FrameProfile* Profile() { return m_fps ? &m_profile : nullptr; }

    int32_t GetTickCount() override { return m_ticks.Now(); }
    void PaceFrame() override;
    bool BeginPause() override { return m_ticks.BeginPause(); }
    void Sleep(int milliseconds) override { m_ticks.Sleep(milliseconds); }
    // Only counted: the cursor is the host's.
    int ShowCursor(bool show) override { return m_cursorCounter += show ? 1 : -1; }
    void SetWindowTopmost() override {}
    void HideWindow() override {}
    void DispatchMessages() override;

    int DisplayWidth() const override { return m_width; }
    int DisplayHeight() const override { return m_height; }

    void Present(Surface& primary) override;

    const ImagePresenter& Presenter() const { return m_presenter; }

protected:
    void DoEndProgram(int status) override;

private:
    void Resized(int width, int height) override;
    void Exposed() override { m_exposed = true; }
    void ImageCompleted(uint32_t segment) override { m_presenter.Completed(segment); }
    void WindowGone() override { EndProgram(0); }

    WindowFollower& m_window;
    TickSource& m_ticks;
    FpsReadout* m_fps;
    FrameLog& m_log;
    ImagePresenter m_presenter;
    FrameProfile m_profile;
    FrontDoor* m_show = nullptr;
    int m_width, m_height;  // the size the show's surfaces have
    int m_newWidth, m_newHeight;
    bool m_exposed = false;
    bool m_frameToLog = false;
    bool m_partsDue = false;
    int m_cursorCounter = 0;
};

}  // namespace orv
