#pragma once

#include <cstdint>
#include <memory>

#include "shells/wayland/shm_buffers.h"
#include "shells/wayland/wayland_link.h"

struct wl_surface;
struct zwlr_layer_surface_v1;

namespace orv {

// One layer-shell surface over a whole output: anchored to its four edges,
// laid over other surfaces' exclusive zones (-1). On the overlay layer it
// takes the keyboard exclusively, so that no key reaches a window below, and
// the pointer; on the background layer it takes no input at all. Its size
// comes in configures, in the output's logical pixels; the buffers it is
// given are at the output's scale, in physical pixels.
class LayerSurface {
public:
    enum class Layer { Background, Overlay };

    LayerSurface(WaylandLink& link, WaylandOutput& output, Layer layer);
    ~LayerSurface();
    LayerSurface(const LayerSurface&) = delete;
    LayerSurface& operator=(const LayerSurface&) = delete;

    wl_surface* Surface() const { return m_surface; }
    // Null once the output has gone.
    WaylandOutput* Output() const { return m_output; }
    void OutputGone() { m_output = nullptr; }

    // Waits for the compositor's first configure; false when the surface was
    // closed or the connection lost first.
    bool WaitConfigured();
    // A configure, or a new output scale, waits to be acted upon.
    bool ConfigurePending() const;
    // Acknowledges the latest configure and sets the buffer scale: the next
    // commit, a buffer of PixelWidth x PixelHeight, answers it.
    void Acknowledge();
    int PixelWidth() const { return m_width * m_scale; }
    int PixelHeight() const { return m_height * m_scale; }
    bool Closed() const { return m_closed; }

    // A black buffer of the surface's size, committed: a cover. Call again
    // after each configure.
    void CommitBlack();
    // Nothing shown until the next buffer.
    void Unmap();

private:
    friend struct LayerListeners;

    WaylandLink& m_link;
    WaylandOutput* m_output;
    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layer = nullptr;
    uint32_t m_serial = 0;
    bool m_configured = false;
    bool m_pending = false;
    bool m_closed = false;
    int m_width = 0, m_height = 0;  // logical, as configured
    int32_t m_scale = 1;            // the buffer scale set
    int m_newWidth = 0, m_newHeight = 0;
    std::unique_ptr<ShmBuffer> m_black;
};

}  // namespace orv
