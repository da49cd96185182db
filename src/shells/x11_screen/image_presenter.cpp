#include "shells/x11_screen/image_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/present/send_boxes.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>

namespace orv {

ImagePresenter::ImagePresenter(WindowFollower& window, std::function<void()> waitEvents, bool filePassing)
    : m_window(window), m_waitEvents(std::move(waitEvents)), m_files(filePassing && window.ShmPassesFiles()) {
    xcb_connection_t* c = m_window.Connection();
    m_gc = xcb_generate_id(c);
    // Black (opaque also with an alpha byte) for FillBlack; no exposures.
    const uint32_t values[] = {m_window.NeedsOpaqueAlpha() ? 0xFF000000u : 0u, 0};
    xcb_create_gc(c, m_gc, m_window.Window(), XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);

    // Shared memory only when the server can attach a segment of ours: a
    // server on another machine has the extension but not our memory.
    if (m_window.ShmFirstEvent() != 0) m_shared = MakeShared(m_images[0], 4);
    if (m_shared) FreeShared(m_images[0]);
    // Appending, so that a reader may empty it while the show writes.
    if (const char* path = std::getenv("ORVANDEL_BOX_LOG"); path && *path) m_boxLog = std::fopen(path, "ae");
}

ImagePresenter::~ImagePresenter() {
    if (m_boxLog) std::fclose(m_boxLog);
    for (SharedImage& image : m_images) FreeShared(image);
    xcb_free_gc(m_window.Connection(), m_gc);
}

bool ImagePresenter::MakeShared(SharedImage& image, size_t bytes) {
    return m_files ? MakeSharedFile(image, bytes) : MakeSharedSegment(image, bytes);
}

bool ImagePresenter::MakeSharedFile(SharedImage& image, size_t bytes) {
    // A file longer than the process's file-size limit (ulimit -f) cannot be
    // had, and raises SIGXFSZ where that is not ignored, which ends the
    // process. Such a size goes the plain way instead.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur) return false;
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

bool ImagePresenter::MakePages(int width, int height, uint32_t* pages[2]) {
    for (SharedImage& image : m_images) FreeShared(image);
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    for (SharedImage& image : m_images) {
        if (!MakeShared(image, bytes)) {
            for (SharedImage& i : m_images) FreeShared(i);
            return false;
        }
    }
    m_width = width;
    m_height = height;
    pages[0] = m_images[0].pixels;
    pages[1] = m_images[1].pixels;
    return true;
}

void ImagePresenter::Put(const uint32_t* page, const std::vector<Rect>& runs) {
    SharedImage* image = page == m_images[0].pixels ? &m_images[0] : &m_images[1];
    if (runs.empty()) return;
    if (m_boxLog) {
        std::fprintf(m_boxLog, "%d %d", m_width, m_height);
        for (const Rect& r : runs) std::fprintf(m_boxLog, " %d %d %d %d", r.left, r.top, r.right, r.bottom);
        std::fputc('\n', m_boxLog);
        std::fflush(m_boxLog);
    }
    const std::vector<Rect> boxes = SendBoxes(runs, kRequestPixels);
    if (m_window.NeedsOpaqueAlpha()) {
        // Our pixels leave the alpha byte 0; the show never reads this image back.
        for (const Rect& b : boxes)
            for (int y = b.top; y < b.bottom; ++y) {
                uint32_t* row = image->pixels + static_cast<size_t>(y) * m_width;
                for (int x = b.left; x < b.right; ++x) row[x] |= 0xFF000000u;
            }
    }
    xcb_connection_t* c = m_window.Connection();
    const auto w = static_cast<uint16_t>(m_width), h = static_cast<uint16_t>(m_height);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& b = boxes[i];
        // The server reads the image in order: word that it read the last box
        // covers every box before it.
        const uint8_t sendEvent = i + 1 == boxes.size() ? 1 : 0;
        xcb_shm_put_image(c, m_window.Window(), m_gc, w, h, static_cast<uint16_t>(b.left), static_cast<uint16_t>(b.top),
                          static_cast<uint16_t>(b.right - b.left), static_cast<uint16_t>(b.bottom - b.top),
                          static_cast<int16_t>(b.left), static_cast<int16_t>(b.top), m_window.Depth(),
                          XCB_IMAGE_FORMAT_Z_PIXMAP, sendEvent, image->segment, 0);
    }
    ++image->inFlight;
    xcb_flush(c);
}

bool ImagePresenter::Reading(const uint32_t* page) const {
    for (const SharedImage& image : m_images)
        if (image.pixels == page) return image.inFlight > 0;
    return false;
}

void ImagePresenter::Wait() { m_waitEvents(); }

void ImagePresenter::Present(Surface& screen) {
    if (m_shared) {
        if (m_pages.Present(screen)) return;
        // Out of shared memory at this size: plain requests from now on.
        for (SharedImage& image : m_images) FreeShared(image);
        m_shared = false;
    }
    TileMap& tiles = screen.Tiles();
    // Without tiles kept nothing says what changed: the whole of it.
    std::vector<Rect> boxes = screen.TileSkipping() ? ChangedBoxes(tiles, tiles)
                                                    : std::vector<Rect>{Rect{0, 0, screen.Width(), screen.Height()}};
    tiles.ClearChanged();
    PutPlain(screen, boxes);
}

void ImagePresenter::Redraw(const Surface* screen) {
    if (m_shared)
        m_pages.Redraw();
    else if (screen)
        PutPlain(*screen, {Rect{0, 0, screen->Width(), screen->Height()}});
}

void ImagePresenter::FillBlack() {
    const xcb_rectangle_t all{0, 0, 0xFFFF, 0xFFFF};
    xcb_poly_fill_rectangle(m_window.Connection(), m_window.Window(), m_gc, 1, &all);
    xcb_flush(m_window.Connection());
}

void ImagePresenter::Completed(uint32_t segment) {
    for (SharedImage& image : m_images)
        if (image.segment == segment && image.inFlight > 0) --image.inFlight;
}

void ImagePresenter::PutPlain(const Surface& screen, const std::vector<Rect>& boxes) {
    xcb_connection_t* c = m_window.Connection();
    // A request is at most the server's maximum length in 4-byte units, less
    // its 24-byte header.
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 24;
    const uint32_t alpha = m_window.NeedsOpaqueAlpha() ? 0xFF000000u : 0u;
    for (const Rect& b : boxes) {
        const int width = b.right - b.left;
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        const int bandRows = static_cast<int>(std::max<size_t>(1, maxBytes / rowBytes));
        for (int y = b.top; y < b.bottom; y += bandRows) {
            const int rows = std::min(bandRows, b.bottom - y);
            m_band.resize(static_cast<size_t>(rows) * width);
            for (int r = 0; r < rows; ++r) {
                const uint32_t* from = screen.Row(y + r) + b.left;
                uint32_t* to = m_band.data() + static_cast<size_t>(r) * width;
                for (int x = 0; x < width; ++x) to[x] = from[x] | alpha;
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window.Window(), m_gc, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(rows), static_cast<int16_t>(b.left), static_cast<int16_t>(y), 0,
                          m_window.Depth(), static_cast<uint32_t>(rows * rowBytes),
                          reinterpret_cast<const uint8_t*>(m_band.data()));
        }
    }
    xcb_flush(c);
}

}  // namespace orv
