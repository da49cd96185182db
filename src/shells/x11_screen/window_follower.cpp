/*
 * Opens an X connection, checks that one window can be drawn with 32-bit XRGB pixels, and then
 * turns the connection's events into WindowEvents calls. The constructor does all the checking and
 * records size, depth and shared-memory support; after that only Pump reads the connection's
 * events, passing each to Handle, which keeps the recorded size current. Failures while opening
 * are thrown as HostedError, whereas the window's later end is reported through WindowGone.
 */
#include "shells/x11_screen/window_follower.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <xcb/shm.h>

#include "base/failure.h"

namespace orv {

namespace {

// xcb hands out replies, errors and events as malloc memory that the caller must release with
// free, not delete.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Owned(T* p) {
    return Reply<T>(p, &std::free);
}

std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// The result points into the connection's setup data, so it must not be freed and lasts only as
// long as the connection.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) return v.data;
    return nullptr;
}

// Depth and storage size differ: a depth of 24 may be stored in 24 or 32 bits. An unlisted depth
// gives 0, which fails the caller's test for 32.
int BitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel;
    return 0;
}

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

}  // namespace

WindowFollower::WindowFollower(uint32_t windowId) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error must be asked for and the
    // object still disconnected.
    if (xcb_connection_has_error(m_connection)) {
        const char* display = std::getenv("DISPLAY");
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        throw HostedError(std::string("cannot open the X display ") +
                          (display && *display ? display : "(DISPLAY is not set)"));
    }
    const xcb_setup_t* setup = xcb_get_setup(m_connection);

    m_window = windowId;
    if (m_window == 0) {
        // The setup lists screens in order; with a display of ":0.1" screenNumber is 1 and the
        // loop steps once.
        auto s = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && s.rem; ++i) xcb_screen_next(&s);
        m_window = s.data->root;
    }
    const std::string name = "window " + Hex(m_window);

    // Our events first: a window destroyed after this is seen as an event.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    const auto select = xcb_change_window_attributes_checked(m_connection, m_window, XCB_CW_EVENT_MASK, &mask);
    if (auto error = Owned(xcb_request_check(m_connection, select))) throw HostedError(name + " does not exist");

    // The window can still vanish after the check above, so a missing reply also counts as no
    // window. A resize from here on arrives as an event.
    auto geometry = Owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr));
    auto attributes = Owned(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr));
    if (!geometry || !attributes) throw HostedError(name + " does not exist");
    m_width = geometry->width;
    m_height = geometry->height;
    m_depth = geometry->depth;

    if (m_depth != 24 && m_depth != 32)
        throw HostedError(name + " has a depth of " + std::to_string(m_depth) +
                          " bits; only 24 and 32 bits are supported");
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    const bool rgb =
        visual && (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR || visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
        visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    // Pixels are sent as native words without swapping. Both sides little-endian compares true
    // with true, both big-endian false with false; a mixed pair is refused.
    const bool sameOrder = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) == kLittleEndian;
    if (!rgb || BitsPerPixel(setup, m_depth) != 32 || !sameOrder)
        throw HostedError(name + " does not hold 8-bit red, green and blue in 32-bit pixels");

    // This data is cached and owned by the connection, so unlike the replies it is not wrapped in
    // Owned.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
    if (shm && shm->present) {
        m_shmFirstEvent = shm->first_event;
        auto version = Owned(xcb_shm_query_version_reply(m_connection, xcb_shm_query_version(m_connection), nullptr));
        m_shmPassesFiles =
            version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2));
    }
}

WindowFollower::~WindowFollower() {
    if (m_connection) xcb_disconnect(m_connection);
}

// WindowGone can be reported more than once in a call, for example for a destroy event followed by
// a lost connection, so the receiver must tolerate repeats.
void WindowFollower::Pump(WindowEvents& events, bool wait) {
    if (wait) {
        // Null here means the connection broke, since the call otherwise blocks until something
        // arrives.
        xcb_generic_event_t* first = xcb_wait_for_event(m_connection);
        if (!first) {
            events.WindowGone();
            return;
        }
        Handle(first, events);
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) Handle(event, events);
    if (xcb_connection_has_error(m_connection)) events.WindowGone();
}

// Takes ownership of raw, which is freed on every way out, including the throw.
void WindowFollower::Handle(xcb_generic_event_t* raw, WindowEvents& events) {
    const auto event = Owned(raw);
    // The top bit only marks events sent by another client with SendEvent; masking it lets those
    // match too. Type 0 is an error from an unchecked request.
    const uint8_t type = event->response_type & 0x7F;
    if (type == 0) {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event.get());
        // Drawing into a window that vanished mid-frame: the window's end.
        if ((error->error_code == XCB_WINDOW || error->error_code == XCB_DRAWABLE) && error->resource_id == m_window) {
            events.WindowGone();
            return;
        }
        throw Failure("X error " + std::to_string(error->error_code) + " in request " +
                      std::to_string(error->major_code) + "." + std::to_string(error->minor_code));
    }
    // The server assigns extension event codes at run time, so this cannot be a case label below.
    if (m_shmFirstEvent && type == m_shmFirstEvent + XCB_SHM_COMPLETION) {
        events.ImageCompleted(reinterpret_cast<const xcb_shm_completion_event_t*>(event.get())->shmseg);
        return;
    }
    switch (type) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
            // Moves and restacking also raise this event; only a changed size is passed on.
            if (e->window == m_window && (e->width != m_width || e->height != m_height)) {
                m_width = e->width;
                m_height = e->height;
                events.Resized(m_width, m_height);
            }
            break;
        }
        case XCB_EXPOSE:
            // count says how many expose events still follow: a run of 2, 1, 0 causes a single
            // Exposed call.
            if (reinterpret_cast<const xcb_expose_event_t*>(event.get())->count == 0) events.Exposed();
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window == m_window)
                events.WindowGone();
            break;
        default:
            break;
    }
}

}  // namespace orv
