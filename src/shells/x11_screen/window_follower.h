#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <xcb/xcb.h>

namespace orv {

// The window cannot be drawn on: no display, no such window, a pixel format
// we do not draw. The message is one line for stderr; the saver then ends
// with status 1, and the desktop show presents through its toolkit instead.
struct HostedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the follower reports while it pumps the connection's events. The
// window's end (destroyed, or the connection lost) is reported, not thrown:
// the saver then ends with status 0.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void Resized(int width, int height) = 0;
    virtual void Exposed() = 0;
    virtual void ImageCompleted(uint32_t shmSegment) = 0;
    virtual void WindowGone() = 0;
};

// A window, the host's or the show's own, through our own X connection: checked once when opened,
// then followed through its structure and expose events. We only ever select
// those two on it; never button presses or keys, which the host may hold.
class WindowFollower {
public:
    // Connects to $DISPLAY and looks at the window; 0 names the root window
    // of the default screen. Raises HostedError when the display cannot be
    // opened, the window does not exist, or its depth is not 24 or 32 bits
    // with 8-bit red, green and blue in a 32-bit pixel.
    explicit WindowFollower(uint32_t windowId);
    ~WindowFollower();
    WindowFollower(const WindowFollower&) = delete;
    WindowFollower& operator=(const WindowFollower&) = delete;

    xcb_connection_t* Connection() const { return m_connection; }
    xcb_window_t Window() const { return m_window; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint8_t Depth() const { return m_depth; }
    // A 32-bit window has an alpha byte, which our pixels leave 0.
    bool NeedsOpaqueAlpha() const { return m_depth == 32; }
    // The first event code of MIT-SHM; 0 when the server lacks it.
    uint8_t ShmFirstEvent() const { return m_shmFirstEvent; }
    // MIT-SHM 1.2: memory handed over as a file descriptor.
    bool ShmPassesFiles() const { return m_shmPassesFiles; }

    // Handles every pending event; with wait set, first waits for one.
    // Raises Failure for an X error that does not come from the window's end.
    void Pump(WindowEvents& events, bool wait);

private:
    void Handle(xcb_generic_event_t* event, WindowEvents& events);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    int m_width = 0, m_height = 0;
    uint8_t m_depth = 0;
    uint8_t m_shmFirstEvent = 0;
    bool m_shmPassesFiles = false;
};

}  // namespace orv
