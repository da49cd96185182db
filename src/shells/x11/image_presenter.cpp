#include "shells/x11/image_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>

namespace orv {

ImagePresenter::ImagePresenter(WindowFollower& window, std::function<void()> waitEvents, bool filePassing)
    : m_window(window), m_waitEvents(std::move(waitEvents)), m_files(filePassing && window.ShmPassesFiles()) {
    xcb_connection_t* c = m_window.Connection();
    m_gc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, m_gc, m_window.Window(), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);

    // Shared memory only when the server can attach a segment of ours: a
    // server on another machine has the extension but not our memory.
    if (m_window.ShmFirstEvent() != 0) m_shared = MakeShared(m_images[0], 1, 1);
    if (m_shared) FreeShared(m_images[0]);
}

ImagePresenter::~ImagePresenter() {
    for (SharedImage& image : m_images) FreeShared(image);
    xcb_free_gc(m_window.Connection(), m_gc);
}

bool ImagePresenter::MakeShared(SharedImage& image, int width, int height) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const bool made = m_files ? MakeSharedFile(image, bytes) : MakeSharedSegment(image, bytes);
    if (!made) return false;
    image.width = width;
    image.height = height;
    return true;
}

bool ImagePresenter::MakeSharedFile(SharedImage& image, size_t bytes) {
    // Memory of a file without a name: however the process ends, nothing of
    // it outlives the process and the server's hold on it.
    const int fd = memfd_create("orvandel-image", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* address = ftruncate(fd, static_cast<off_t>(bytes)) == 0
                        ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
    if (address == MAP_FAILED) {
        close(fd);
        return false;
    }
    xcb_connection_t* c = m_window.Connection();
    const uint32_t segment = xcb_generate_id(c);
    // The connection closes the descriptor once it has sent it.
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 1));
    if (error) {
        std::free(error);
        munmap(address, bytes);
        return false;
    }
    image.segment = segment;
    image.pixels = static_cast<uint32_t*>(address);
    image.bytes = bytes;
    image.mapped = true;
    return true;
}

bool ImagePresenter::MakeSharedSegment(SharedImage& image, size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    // Marked for removal at once, so that it goes when both sides have let go
    // of it; Linux lets the server attach a segment so marked. A stop between
    // shmget and here can still leave it: servers with MIT-SHM 1.2 take the
    // file route instead.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) return false;
    xcb_connection_t* c = m_window.Connection();
    const uint32_t segment = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, static_cast<uint32_t>(id), 1));
    if (error) {
        std::free(error);
        shmdt(address);
        return false;
    }
    image.segment = segment;
    image.pixels = static_cast<uint32_t*>(address);
    image.bytes = bytes;
    image.mapped = false;
    return true;
}

void ImagePresenter::FreeShared(SharedImage& image) {
    if (!image.segment) return;
    // The server takes requests in order: it has read the image before it
    // takes the detach.
    xcb_shm_detach(m_window.Connection(), image.segment);
    if (image.mapped)
        munmap(image.pixels, image.bytes);
    else
        shmdt(image.pixels);
    image = {};
}

void ImagePresenter::CopyIn(uint32_t* to, const uint32_t* from, size_t count) const {
    if (!m_window.NeedsOpaqueAlpha()) {
        std::memcpy(to, from, count * 4);
        return;
    }
    for (size_t i = 0; i < count; ++i) to[i] = from[i] | 0xFF000000u;
}

void ImagePresenter::Present(const uint32_t* pixels, int width, int height, const Decorate& decorate) {
    const size_t count = static_cast<size_t>(width) * height;
    if (m_shared) {
        // The image not on the screen; the server may still be reading it
        // from the frame before last.
        const int back = m_front == 0 ? 1 : 0;
        SharedImage& image = m_images[back];
        while (image.inFlight > 0) m_waitEvents();
        if (image.width != width || image.height != height) {
            FreeShared(image);
            if (!MakeShared(image, width, height)) {
                // Out of shared memory at this size: plain requests from now on.
                for (SharedImage& i : m_images) FreeShared(i);
                m_shared = false;
                m_front = -1;
                Present(pixels, width, height, decorate);
                return;
            }
        }
        CopyIn(image.pixels, pixels, count);
        if (decorate) decorate(image.pixels, width, height);
        m_front = back;
        PutShared(image);
        return;
    }
    m_plain.resize(count);
    m_plainWidth = width;
    m_plainHeight = height;
    CopyIn(m_plain.data(), pixels, count);
    if (decorate) decorate(m_plain.data(), width, height);
    PutPlain();
}

void ImagePresenter::Redraw() {
    if (m_shared && m_front >= 0)
        PutShared(m_images[m_front]);
    else if (!m_shared && !m_plain.empty())
        PutPlain();
}

void ImagePresenter::Completed(uint32_t segment) {
    for (SharedImage& image : m_images)
        if (image.segment == segment && image.inFlight > 0) --image.inFlight;
}

void ImagePresenter::PutShared(SharedImage& image) {
    xcb_connection_t* c = m_window.Connection();
    const auto w = static_cast<uint16_t>(image.width), h = static_cast<uint16_t>(image.height);
    xcb_shm_put_image(c, m_window.Window(), m_gc, w, h, 0, 0, w, h, 0, 0, m_window.Depth(), XCB_IMAGE_FORMAT_Z_PIXMAP,
                      1, image.segment, 0);
    ++image.inFlight;
    xcb_flush(c);
}

void ImagePresenter::PutPlain() {
    xcb_connection_t* c = m_window.Connection();
    // A request is at most the server's maximum length in 4-byte units, less
    // its 24-byte header.
    const size_t rowBytes = static_cast<size_t>(m_plainWidth) * 4;
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 24;
    const int bandRows = static_cast<int>(std::max<size_t>(1, maxBytes / rowBytes));
    for (int y = 0; y < m_plainHeight; y += bandRows) {
        const int rows = std::min(bandRows, m_plainHeight - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window.Window(), m_gc, static_cast<uint16_t>(m_plainWidth),
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, m_window.Depth(),
                      static_cast<uint32_t>(rows * rowBytes),
                      reinterpret_cast<const uint8_t*>(m_plain.data() + static_cast<size_t>(y) * m_plainWidth));
    }
    xcb_flush(c);
}

}  // namespace orv
