#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace orv {

// No Wayland connection can be made, or the compositor lacks what every
// route needs; the message is one line for stderr.
struct WaylandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// True when the environment names a Wayland connection (WAYLAND_SOCKET or
// WAYLAND_DISPLAY).
bool InWaylandSession();

class WaylandLink;

// One output as the compositor announced it.
struct WaylandOutput {
    uint32_t global = 0;  // its name in the registry
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::string name;  // "HEADLESS-1", "DP-2"; empty until the compositor says
    int32_t scale = 1;
    bool done = false;  // its first description is complete
    WaylandLink* link = nullptr;
};

// What the connection reports while it dispatches.
class WaylandEvents {
public:
    virtual ~WaylandEvents() = default;
    virtual void OutputAdded(WaylandOutput&) {}
    // Called before the output is forgotten.
    virtual void OutputRemoved(WaylandOutput&) {}
    virtual void PointerEntered(wl_pointer*, uint32_t /*serial*/, wl_surface*) {}
    virtual void ButtonPressed() {}
};

// Our own libwayland-client connection: the globals the shell uses, the
// outputs, and with input the seats' pointers and keyboards. Keys are taken
// and dropped; the keymap is never read.
class WaylandLink {
public:
    // Connects through WAYLAND_SOCKET (a connection handed over by a lock
    // screen) or WAYLAND_DISPLAY and learns the globals and outputs. Raises
    // WaylandError when there is no connection or no wl_compositor 4 and wl_shm.
    explicit WaylandLink(bool input);
    ~WaylandLink();
    WaylandLink(const WaylandLink&) = delete;
    WaylandLink& operator=(const WaylandLink&) = delete;

    void SetEvents(WaylandEvents* events) { m_events = events; }

    wl_display* Display() const { return m_display; }
    wl_compositor* Compositor() const { return m_compositor; }
    wl_shm* Shm() const { return m_shm; }
    zwlr_layer_shell_v1* LayerShell() const { return m_layerShell; }
    bool HasLayerShell() const { return m_layerShell != nullptr; }
    // In the order the compositor announced them.
    const std::vector<std::unique_ptr<WaylandOutput>>& Outputs() const { return m_outputs; }

    // Runs the handlers of the events that have come in, without waiting;
    // false once the connection is lost.
    bool Dispatch();
    // Waits for an event and runs the handlers; false once the connection is lost.
    bool WaitAndDispatch();
    // Everything asked so far has been answered; false once the connection is lost.
    bool Roundtrip();
    bool Lost() const { return m_lost; }
    // The connection was lost because the compositor refused a request of
    // ours (a protocol error), not because it ended.
    bool Refused() const;

private:
    struct Seat;
    friend struct LinkListeners;

    void Global(uint32_t name, const char* interface, uint32_t version);
    void GlobalRemoved(uint32_t name);
    void AddOutput(uint32_t name, uint32_t version);
    void DescribeOutput(WaylandOutput& output);
    void OutputDone(WaylandOutput& output);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    xdg_wm_base* m_wmBase = nullptr;
    zxdg_output_manager_v1* m_outputManager = nullptr;
    std::vector<std::unique_ptr<WaylandOutput>> m_outputs;
    std::vector<std::unique_ptr<Seat>> m_seats;
    WaylandEvents* m_events = nullptr;
    bool m_input;
    bool m_lost = false;
    bool m_started = false;  // the first outputs are known: later ones are reported
};

}  // namespace orv
