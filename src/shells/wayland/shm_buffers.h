#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shells/wayland/page_ring.h"
#include "shells/wayland/wayland_link.h"

struct wl_buffer;
struct wl_surface;

namespace orv {

// One wl_shm buffer of XRGB pixels (the show's own format) in a memory file
// of its own, which nothing outlives: not the process, not the compositor's
// hold on it. A new one is black.
class ShmBuffer {
public:
    // Null when the memory or the buffer cannot be made.
    static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Buffer() const { return m_buffer; }
    uint32_t* Pixels() const { return m_pixels; }
    // From its commit until the compositor releases it.
    bool Held() const { return m_held; }
    void Committed() { m_held = true; }

private:
    ShmBuffer() = default;
    static void Released(void* data, wl_buffer*);

    wl_buffer* m_buffer = nullptr;
    uint32_t* m_pixels = nullptr;
    size_t m_bytes = 0;
    bool m_held = false;
};

// The page ring's buffers on one wl_surface: a commit attaches the buffer,
// damages the boxes in buffer pixels (damage_buffer) and goes out at once.
// While it waits for a release, the events that come in are handled and
// afterWait runs (a click may end the program there); the wait gives up when
// the connection is lost or gone() says the surface will show nothing more.
class SurfaceBuffers : public BufferSink {
public:
    SurfaceBuffers(WaylandLink& link, wl_surface* surface, std::function<bool()> gone,
                   std::function<void()> afterWait)
        : m_link(link), m_surface(surface), m_gone(std::move(gone)), m_afterWait(std::move(afterWait)) {}

    uint32_t* MakeBuffer(int width, int height) override;
    void FreeBuffers() override { m_buffers.clear(); }
    void Put(const uint32_t* buffer, const std::vector<Rect>& boxes) override;
    bool Held(const uint32_t* buffer) const override;
    bool Wait() override;

private:
    ShmBuffer* Find(const uint32_t* pixels) const;

    WaylandLink& m_link;
    wl_surface* m_surface;
    std::function<bool()> m_gone;
    std::function<void()> m_afterWait;
    std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
};

}  // namespace orv
