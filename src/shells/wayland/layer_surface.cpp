/*
 * Takes one layer-shell surface through its protocol steps: the constructor sends its role, its
 * anchors and a first commit, the listener stores what each configure says, and Acknowledge turns
 * the stored size into the current one. WaitConfigured and then Acknowledge come before
 * CommitBlack, whose buffer takes its size from them. The handlers only record values and flags;
 * the answers to the compositor go out from the methods.
 */
#include "shells/wayland/layer_surface.h"

#include <wayland-client.h>

#include "wlr-layer-shell-client.h"

namespace orv {

struct LayerListeners {
    static void Configure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
        auto* s = static_cast<LayerSurface*>(data);
        // Only the newest serial and size are kept, so several configures arriving in one dispatch
        // get a single answer, to the last.
        s->m_serial = serial;
        s->m_newWidth = static_cast<int>(width);
        s->m_newHeight = static_cast<int>(height);
        s->m_configured = true;
        s->m_pending = true;
    }
    static void Closed(void* data, zwlr_layer_surface_v1*) { static_cast<LayerSurface*>(data)->m_closed = true; }
    static constexpr zwlr_layer_surface_v1_listener kLayer{Configure, Closed};
};

LayerSurface::LayerSurface(WaylandLink& link, WaylandOutput& output, Layer layer) : m_link(link), m_output(&output) {
    const bool overlay = layer == Layer::Overlay;
    m_surface = wl_compositor_create_surface(link.Compositor());
    m_layer = zwlr_layer_shell_v1_get_layer_surface(
        link.LayerShell(), m_surface, output.output,
        overlay ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "orvandel");
    zwlr_layer_surface_v1_add_listener(m_layer, &LayerListeners::kLayer, this);
    zwlr_layer_surface_v1_set_anchor(m_layer,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Zero leaves both sizes to the compositor, which the protocol allows only with opposite edges
    // anchored, as they are above.
    zwlr_layer_surface_v1_set_size(m_layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(m_layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, overlay ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                                                      : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    if (!overlay) {
        // An empty input region: the pointer passes through to nothing of ours.
        wl_region* none = wl_compositor_create_region(link.Compositor());
        wl_surface_set_input_region(m_surface, none);
        // The surface has taken a copy of the region, so ours can go at once.
        wl_region_destroy(none);
    }
    // The first commit carries no buffer; the compositor answers with a configure.
    wl_surface_commit(m_surface);
    wl_display_flush(link.Display());
}

LayerSurface::~LayerSurface() {
    // Reset here rather than with the members, so that its destroy request goes out with the flush
    // below. The role object goes before the wl_surface it belongs to.
    m_black.reset();
    zwlr_layer_surface_v1_destroy(m_layer);
    wl_surface_destroy(m_surface);
    wl_display_flush(m_link.Display());
}

bool LayerSurface::WaitConfigured() {
    while (!m_configured && !m_closed)
        if (!m_link.WaitAndDispatch()) return false;
    return m_configured && !m_closed;
}

bool LayerSurface::ConfigurePending() const {
    // The scale comes through wl_output and not in a configure, so it is compared with the one
    // last set; Acknowledge makes the two equal.
    return m_configured && !m_closed && (m_pending || (m_output && m_output->scale != m_scale));
}

void LayerSurface::Acknowledge() {
    // A change of scale alone brings no serial, so there is only something to answer when a
    // configure is pending.
    if (m_pending) zwlr_layer_surface_v1_ack_configure(m_layer, m_serial);
    m_pending = false;
    // Anchored to all four edges, the compositor always gives a size; a 0
    // would leave it to us, and a whole output is what we would choose.
    m_width = m_newWidth > 0 ? m_newWidth : 640;
    m_height = m_newHeight > 0 ? m_newHeight : 480;
    // A logical 1920x1080 at scale 2 asks for buffers of 3840x2160. Once the output has gone, the
    // last scale stays.
    if (m_output) m_scale = m_output->scale;
    wl_surface_set_buffer_scale(m_surface, m_scale);
}

void LayerSurface::CommitBlack() {
    m_black = ShmBuffer::Make(m_link.Shm(), PixelWidth(), PixelHeight());
    if (!m_black) return;
    wl_surface_attach(m_surface, m_black->Buffer(), 0, 0);
    wl_surface_damage_buffer(m_surface, 0, 0, PixelWidth(), PixelHeight());
    wl_surface_commit(m_surface);
    wl_display_flush(m_link.Display());
}

void LayerSurface::Unmap() {
    // Committing a null buffer takes the picture away; the wl_surface and its role object stay
    // alive.
    wl_surface_attach(m_surface, nullptr, 0, 0);
    wl_surface_commit(m_surface);
    wl_display_flush(m_link.Display());
}

}  // namespace orv
