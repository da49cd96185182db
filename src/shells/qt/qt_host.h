#pragma once

#include <memory>

#include <QBackingStore>

#include "shells/posix/tick_source.h"
#include "shells/x11_screen/image_presenter.h"
#include "shells/x11_screen/window_follower.h"
#include "show/host.h"
#include "show/single_copy_lock.h"

class QWindow;

namespace orv {

// The host seam on Qt, for the show window: a monotonic millisecond counter
// cut to 32 bits (so it wraps every 49.7 days), sleeping for the pacing, an
// emulated cursor display counter shown as a blank override cursor, event
// dispatch, the primary screen's size in device pixels, and presenting. On
// X11 the screen surface draws straight into images shared with the server
// and put on the window through a connection of our own (see
// ImagePresenter); elsewhere, or where that window cannot be drawn on that
// way, the changed tiles are painted into the window's backing store.
class QtHost : public Host, private WindowEvents {
public:
    // The lock is released just before the process ends.
    QtHost(QWindow& window, SingleCopyLock& lock);

    int32_t GetTickCount() override;
    void PaceFrame() override;
    bool BeginPause() override {
        m_pause.Begin();
        return true;
    }
    void Sleep(int milliseconds) override;
    void DispatchMessages() override;
    int ShowCursor(bool show) override;
    void SetWindowTopmost() override;
    void HideWindow() override;
    void Present(Surface& primary) override;
    int DisplayWidth() const override;
    int DisplayHeight() const override;

    // Paints the window black, as it is before the first frame.
    void PresentBlack();
    // The whole of the primary surface, not only its changed tiles: after an
    // expose.
    void PresentWhole(Surface& primary);

protected:
    void DoEndProgram(int status) override;

private:
    // The route onto the window, chosen once it exists.
    bool OnX11();
    void Paint(Surface* primary, bool whole);

    void Resized(int, int) override {}
    void Exposed() override {}  // the toolkit's expose handler redraws
    void ImageCompleted(uint32_t segment) override { m_presenter->Completed(segment); }
    void WindowGone() override { EndProgram(0); }

    QWindow& m_window;
    SingleCopyLock& m_lock;
    FramePause m_pause;
    bool m_routeChosen = false;
    std::unique_ptr<WindowFollower> m_follower;
    std::unique_ptr<ImagePresenter> m_presenter;
    std::unique_ptr<QBackingStore> m_backingStore;
    int m_cursorCounter = 0;
    bool m_cursorBlanked = false;
};

}  // namespace orv
