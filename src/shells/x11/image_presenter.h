#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <xcb/xcb.h>

#include "shells/x11/window_follower.h"

namespace orv {

// Puts pictures onto the host's window. Where the server has MIT-SHM and can
// reach our memory, straight from one of two shared-memory images (a memory
// file handed to the server, or with an older server a System V segment): the
// request goes out without waiting for the server, and a buffer is written
// again only once the server has reported that it finished reading it. Where
// it cannot (a remote display, or no MIT-SHM), plain image requests carry the
// picture over the connection in bands that fit the server's request size.
class ImagePresenter {
public:
    // Draws onto the outgoing picture (width x height, rows of width pixels)
    // before it is sent: the --fps read-out.
    using Decorate = std::function<void(uint32_t* pixels, int width, int height)>;

    // waitEvents pumps the window's events, waiting for one, while both
    // shared-memory images are still being read. Without filePassing only
    // System V segments are used, as with a server before MIT-SHM 1.2.
    ImagePresenter(WindowFollower& window, std::function<void()> waitEvents, bool filePassing = true);
    ~ImagePresenter();
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    bool SharedMemory() const { return m_shared; }
    bool MemoryFiles() const { return m_shared && m_files; }

    // Puts a picture of width x height 32-bit XRGB pixels, rows of width
    // pixels, at the window's top left corner.
    void Present(const uint32_t* pixels, int width, int height, const Decorate& decorate = {});
    // Puts the last picture up again, after an expose.
    void Redraw();
    // The server has read a shared-memory image.
    void Completed(uint32_t segment);

private:
    struct SharedImage {
        uint32_t segment = 0;  // 0: none
        uint32_t* pixels = nullptr;
        size_t bytes = 0;
        bool mapped = false;  // a file's mapping, else a System V segment
        int width = 0, height = 0;
        int inFlight = 0;  // requests the server has not finished reading
    };

    bool MakeShared(SharedImage& image, int width, int height);
    bool MakeSharedFile(SharedImage& image, size_t bytes);
    bool MakeSharedSegment(SharedImage& image, size_t bytes);
    void FreeShared(SharedImage& image);
    void CopyIn(uint32_t* to, const uint32_t* from, size_t count) const;
    void PutShared(SharedImage& image);
    void PutPlain();

    WindowFollower& m_window;
    std::function<void()> m_waitEvents;
    xcb_gcontext_t m_gc = 0;
    bool m_shared = false;
    bool m_files = false;  // memory files rather than System V segments
    SharedImage m_images[2];
    int m_front = -1;               // the image last put up
    std::vector<uint32_t> m_plain;  // the last picture, without shared memory
    int m_plainWidth = 0, m_plainHeight = 0;
};

}  // namespace orv
