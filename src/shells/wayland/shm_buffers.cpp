/*
 * Makes pixel buffers in memory shared with the compositor and puts them on a wl_surface. The held
 * flag ties the two sides together: Put sets it after the commit, the release event clears it
 * during a dispatch, and the page ring reads it to choose a buffer it may write. The ring knows a
 * buffer by its pixel pointer, from which Find gets back to the object.
 */
#include "shells/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace orv {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t bytes = stride * height;
    // wl_shm takes its sizes as int32_t, hence the upper limits; 3840x2160 needs 33,177,600 bytes.
    // A negative width or height wraps in the unsigned products above and is refused here before
    // they are used.
    if (width <= 0 || height <= 0 || stride > INT32_MAX || bytes > INT32_MAX) return nullptr;
    const int fd = memfd_create("orvandel-buffer", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    // A new memory file has length 0. ftruncate extends it with zeros; without that, touching the
    // mapping would raise SIGBUS.
    void* address = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                        ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
    if (address == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // The pool goes at once: the buffer keeps the memory for the compositor.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    // The mapping does not need the descriptor, and libwayland has duplicated it for the request.
    close(fd);
    std::unique_ptr<ShmBuffer> b(new ShmBuffer);
    b->m_buffer = wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<int32_t>(stride),
                                            WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    b->m_pixels = static_cast<uint32_t*>(address);
    b->m_bytes = bytes;
    // Static, as libwayland keeps the listener's address and not a copy. The data pointer stays
    // good because only the unique_ptr moves, not the buffer object.
    static const wl_buffer_listener listener{Released};
    wl_buffer_add_listener(b->m_buffer, &listener, b.get());
    return b;
}

ShmBuffer::~ShmBuffer() {
    // Destroying a buffer the compositor still shows is allowed: it keeps
    // what it needs of its own mapping.
    if (m_buffer) wl_buffer_destroy(m_buffer);
    if (m_pixels) munmap(m_pixels, m_bytes);
}

void ShmBuffer::Released(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->m_held = false; }

uint32_t* SurfaceBuffers::MakeBuffer(int width, int height) {
    auto b = ShmBuffer::Make(m_link.Shm(), width, height);
    if (!b) return nullptr;
    m_buffers.push_back(std::move(b));
    return m_buffers.back()->Pixels();
}

ShmBuffer* SurfaceBuffers::Find(const uint32_t* pixels) const {
    for (const auto& b : m_buffers)
        if (b->Pixels() == pixels) return b.get();
    return nullptr;
}

void SurfaceBuffers::Put(const uint32_t* buffer, const std::vector<Rect>& boxes) {
    ShmBuffer* b = Find(buffer);
    if (!b) return;
    wl_surface_attach(m_surface, b->Buffer(), 0, 0);
    // Right and bottom are exclusive, so the differences are the width and height.
    for (const Rect& r : boxes) wl_surface_damage_buffer(m_surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
    wl_surface_commit(m_surface);
    b->Committed();
    // Out now, without waiting: a full socket is flushed at the next dispatch.
    wl_display_flush(m_link.Display());
}

bool SurfaceBuffers::Wait() {
    if (!m_link.WaitAndDispatch()) return false;
    // Runs before m_gone is asked, so whatever it changes already counts in the answer.
    if (m_afterWait) m_afterWait();
    return !(m_gone && m_gone());
}

bool SurfaceBuffers::Held(const uint32_t* buffer) const {
    const ShmBuffer* b = Find(buffer);
    return b && b->Held();
}

}  // namespace orv
