/*
 * Connects to the compositor, binds the globals it announces and passes output and pointer events
 * on to m_events. The constructor makes two roundtrips: the first brings the globals, which the
 * handlers bind, and the second what the bound objects say of themselves. Handlers run inside
 * Dispatch, WaitAndDispatch and Roundtrip, on the thread that calls them. Once one of these fails,
 * m_lost stays set and all three return false at once.
 */
#include "shells/wayland/wayland_link.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-layer-shell-client.h"
#include "xdg-output-client.h"
#include "xdg-shell-client.h"

namespace orv {

// A variable that is set but empty counts as absent. No connection is tried.
bool InWaylandSession() {
    for (const char* name : {"WAYLAND_SOCKET", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The data pointer of the seat, pointer and keyboard listeners, so its address must not change
// while they can be called; the link holds it through a unique_ptr. The two devices stay null
// until the seat announces them.
struct WaylandLink::Seat {
    WaylandLink* link = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
};

// The C listeners, each handing on to the link; every slot is filled, as
// libwayland calls whatever the compositor sends.
struct LinkListeners {
    static void Global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandLink*>(data)->Global(name, interface, version);
    }
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        static_cast<WaylandLink*>(data)->GlobalRemoved(name);
    }
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

    // The serial goes back unchanged; a client that does not answer may be taken for hung.
    static void Ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
    static constexpr xdg_wm_base_listener kWmBase{Ping};

    static void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                         int32_t) {}
    static void Mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
    // Ends a batch of output events and comes again after later changes; only the first one is
    // reported, and later scales are simply stored.
    static void Done(void* data, wl_output*) {
        auto* o = static_cast<WaylandOutput*>(data);
        const bool first = !o->done;
        o->done = true;
        if (first) o->link->OutputDone(*o);
    }
    static void Scale(void* data, wl_output*, int32_t factor) {
        // Kept at 1 or more, since logical sizes are multiplied by it to get buffer sizes.
        static_cast<WaylandOutput*>(data)->scale = std::max(1, factor);
    }
    static void Name(void* data, wl_output*, const char* name) { static_cast<WaylandOutput*>(data)->name = name; }
    static void Description(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener kOutput{Geometry, Mode, Done, Scale, Name, Description};

    static void XdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
    static void XdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}
    static void XdgDone(void*, zxdg_output_v1*) {}
    // Fills in for a wl_output below version 4, which sends no name. A name already there is kept,
    // while wl_output's own name replaces this one if it comes later.
    static void XdgName(void* data, zxdg_output_v1*, const char* name) {
        auto* o = static_cast<WaylandOutput*>(data);
        if (o->name.empty()) o->name = name;
    }
    static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
    static constexpr zxdg_output_v1_listener kXdgOutput{XdgPosition, XdgSize, XdgDone, XdgName, XdgDescription};

    // The serial is passed on because wl_pointer.set_cursor requires the one from the latest enter
    // event.
    static void Enter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
        auto* seat = static_cast<WaylandLink::Seat*>(data);
        if (seat->link->m_events) seat->link->m_events->PointerEntered(pointer, serial, surface);
    }
    static void Leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
    static void Motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
        auto* seat = static_cast<WaylandLink::Seat*>(data);
        // Releases are left out, so a click is reported once.
        if (state == WL_POINTER_BUTTON_STATE_PRESSED && seat->link->m_events) seat->link->m_events->ButtonPressed();
    }
    static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, uint32_t) {}
    static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    // Filled by member name because newer libwayland headers append slots to the struct. Those
    // stay null, and belong to events above version 5, the highest Global binds a seat at, so they
    // are not sent.
    static wl_pointer_listener PointerListener() {
        wl_pointer_listener l{};
        l.enter = Enter;
        l.leave = Leave;
        l.motion = Motion;
        l.button = Button;
        l.axis = Axis;
        l.frame = Frame;
        l.axis_source = AxisSource;
        l.axis_stop = AxisStop;
        l.axis_discrete = AxisDiscrete;
        return l;
    }

    // The keymap comes as a file we never read: closing it is all.
    static void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
    static void KeyEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void KeyLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    // Key presses end here; of the input events, only a pointer's entry and a button's press reach
    // m_events.
    static void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
    static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyEnter, KeyLeave, Key, Modifiers, RepeatInfo};

    // The seat may announce its capabilities again at any time; the null tests keep it to one
    // pointer and one keyboard.
    static void Capabilities(void* data, wl_seat* wlSeat, uint32_t caps) {
        auto* seat = static_cast<WaylandLink::Seat*>(data);
        // Static, as libwayland keeps its address for as long as the pointer lives.
        static const wl_pointer_listener pointerListener = PointerListener();
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !seat->pointer) {
            seat->pointer = wl_seat_get_pointer(wlSeat);
            wl_pointer_add_listener(seat->pointer, &pointerListener, seat);
        }
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !seat->keyboard) {
            seat->keyboard = wl_seat_get_keyboard(wlSeat);
            wl_keyboard_add_listener(seat->keyboard, &kKeyboard, seat);
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener kSeat{Capabilities, SeatName};
};

WaylandLink::WaylandLink(bool input) : m_input(input) {
    // libwayland takes WAYLAND_SOCKET first, then WAYLAND_DISPLAY.
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        const char* socket = std::getenv("WAYLAND_SOCKET");
        const char* name = std::getenv("WAYLAND_DISPLAY");
        throw WaylandError(socket && *socket ? std::string("cannot use the Wayland connection WAYLAND_SOCKET=") + socket
                           : name && *name   ? std::string("cannot connect to the Wayland display \"") + name + "\""
                                             : std::string("cannot connect to a Wayland display"));
    }
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &LinkListeners::kRegistry, this);
    // The globals, then what the outputs and seats say of themselves.
    if (!Roundtrip() || !Roundtrip()) throw WaylandError("the Wayland connection ended at once");
    // Can only be tested after the roundtrips, as both are bound while announcements are handled.
    // The layer shell, xdg_wm_base and the output manager are not required here.
    if (!m_compositor || !m_shm) throw WaylandError("the Wayland compositor offers no wl_compositor 4 and wl_shm");
    // Outputs whose first done came before this are in m_outputs without an OutputAdded call;
    // those that finish later get one.
    m_started = true;
}

WaylandLink::~WaylandLink() {
    // Disconnecting frees everything the compositor holds for us.
    wl_display_disconnect(m_display);
}

// The name is the registry's number for this global, and the interface is its type. Binding takes
// the lower of the offered and the wanted version: wl_compositor 6 is bound as 4, a layer shell 3
// as 3. Globals below a required version are passed over like unknown ones.
void WaylandLink::Global(uint32_t name, const char* interface, uint32_t version) {
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    const auto bind = [&](const wl_interface& i, uint32_t wanted) {
        return wl_registry_bind(m_registry, name, &i, std::min(version, wanted));
    };
    // Version 4 brings wl_surface.damage_buffer, with which the buffers report their changed
    // boxes.
    if (is(wl_compositor_interface) && version >= 4) {
        m_compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
    } else if (is(wl_shm_interface)) {
        m_shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
    } else if (is(zwlr_layer_shell_v1_interface)) {
        m_layerShell = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 4));
    } else if (is(xdg_wm_base_interface)) {
        m_wmBase = static_cast<xdg_wm_base*>(bind(xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(m_wmBase, &LinkListeners::kWmBase, this);
    } else if (is(zxdg_output_manager_v1_interface) && version >= 2) {
        m_outputManager = static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, 3));
        // Globals come in no fixed order: outputs announced before the manager are described here,
        // later ones in AddOutput.
        for (auto& o : m_outputs) DescribeOutput(*o);
    } else if (is(wl_output_interface) && version >= 2) {
        // Version 2 brings the scale and done events, on which OutputDone depends.
        AddOutput(name, version);
    } else if (is(wl_seat_interface) && m_input) {
        auto seat = std::make_unique<Seat>();
        seat->link = this;
        seat->seat = static_cast<wl_seat*>(bind(wl_seat_interface, 5));
        wl_seat_add_listener(seat->seat, &LinkListeners::kSeat, seat.get());
        m_seats.push_back(std::move(seat));
    }
}

void WaylandLink::AddOutput(uint32_t name, uint32_t version) {
    // On the heap because the listeners keep its raw address: when m_outputs grows, only the
    // unique_ptr moves.
    auto output = std::make_unique<WaylandOutput>();
    output->global = name;
    output->link = this;
    output->output =
        static_cast<wl_output*>(wl_registry_bind(m_registry, name, &wl_output_interface, std::min(version, 4u)));
    wl_output_add_listener(output->output, &LinkListeners::kOutput, output.get());
    DescribeOutput(*output);
    m_outputs.push_back(std::move(output));
}

void WaylandLink::OutputDone(WaylandOutput& output) {
    // One that comes while we run is told once its scale is known, which
    // decides its surface's size.
    if (m_started && m_events) m_events->OutputAdded(output);
}

void WaylandLink::DescribeOutput(WaylandOutput& output) {
    // Reached from both the output's and the manager's arrival, whichever is first; without a
    // manager yet there is nothing to do, and an output already described is not described twice.
    if (!m_outputManager || output.xdgOutput) return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_outputManager, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &LinkListeners::kXdgOutput, &output);
}

void WaylandLink::GlobalRemoved(uint32_t name) {
    const auto found = std::find_if(m_outputs.begin(), m_outputs.end(), [name](auto& o) { return o->global == name; });
    // Numbers of globals other than outputs end here, so their removal changes nothing.
    if (found == m_outputs.end()) return;
    // The output is still whole during this call, but the erase below frees it. Whoever keeps a
    // pointer to it must drop it here, which is what LayerSurface::OutputGone is for.
    if (m_events) m_events->OutputRemoved(**found);
    if ((*found)->xdgOutput) zxdg_output_v1_destroy((*found)->xdgOutput);
    // The release request exists from version 3 on, and sending it on an older object would be a
    // protocol error; wl_output_destroy then frees the client's side alone.
    if (wl_output_get_version((*found)->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release((*found)->output);
    else
        wl_output_destroy((*found)->output);
    m_outputs.erase(found);
}

// Never waits for the compositor. wl_display_prepare_read fails while events are queued, so the
// queue is run empty first. Once it succeeds, each path must either read or cancel, or other
// readers of the display could block.
bool WaylandLink::Dispatch() {
    if (m_lost) return false;
    // Read what the socket holds without waiting, then run the handlers.
    while (wl_display_prepare_read(m_display) != 0)
        if (wl_display_dispatch_pending(m_display) < 0) return !(m_lost = true);
    // EAGAIN only means that the socket is full: the remaining requests go out with a later flush.
    // Any other error ends the connection.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(m_display);
        return !(m_lost = true);
    }
    // With a timeout of 0, poll only looks. A poll that a signal interrupts returns -1 and is
    // treated as nothing to read.
    pollfd p{wl_display_get_fd(m_display), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        if (wl_display_read_events(m_display) < 0) return !(m_lost = true);
    } else {
        wl_display_cancel_read(m_display);
    }
    if (wl_display_dispatch_pending(m_display) < 0) return !(m_lost = true);
    return true;
}

bool WaylandLink::WaitAndDispatch() {
    if (m_lost) return false;
    // Runs events already queued, if there are some; otherwise it flushes our requests and blocks
    // until others arrive.
    if (wl_display_dispatch(m_display) < 0) m_lost = true;
    return !m_lost;
}

// libwayland reports EPROTO after a protocol error sent by the compositor; a connection that
// merely closed leaves another code, such as EPIPE.
bool WaylandLink::Refused() const { return m_lost && wl_display_get_error(m_display) == EPROTO; }

// Blocks until the compositor has worked through the requests sent so far, and runs the handlers
// of the events it sent meanwhile.
bool WaylandLink::Roundtrip() {
    if (m_lost) return false;
    if (wl_display_roundtrip(m_display) < 0) m_lost = true;
    return !m_lost;
}

}  // namespace orv
