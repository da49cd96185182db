#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include <xcb/xcb.h>

#include "display/api/surface.h"
#include "display/present/screen_pages.h"
#include "shells/x11_screen/window_follower.h"

namespace orv {

// Puts the screen surface onto a window. Where the server has MIT-SHM and can
// reach our memory, the surface draws straight into two images shared with
// the server (memory files handed to it, or with an older server System V
// segments) that take turns: one goes up while the next frame is copied into
// the other, no request waits for the server, and an image is written again
// only once the server has reported that it finished reading it. Where it
// cannot (a remote display, or no MIT-SHM), plain image requests carry the
// changed tiles over the connection in bands that fit the server's request
// size. Either way only the tiles that may have changed go to the server; to
// shared images as SendBoxes merges them.
//
// With ORVANDEL_BOX_LOG naming a file, each frame's changed runs are added to
// it as a line (width, height, then left top right bottom of each), for
// bench/present/replay.sh.
class ImagePresenter : private PageSink {
public:
    // waitEvents pumps the window's events, waiting for one, while the image
    // to be written next is still being read. Without filePassing only
    // System V segments are used, as with a server before MIT-SHM 1.2.
    ImagePresenter(WindowFollower& window, std::function<void()> waitEvents, bool filePassing = true);
    ~ImagePresenter() override;
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    bool SharedMemory() const { return m_shared; }
    // Whether the show's back surface may draw into a shared image that goes
    // up itself (see ScreenPages); on by default.
    void BackPages(bool on) { m_pages.BackPages(on); }
    bool MemoryFiles() const { return m_shared && m_files; }

    // Puts the screen surface's changed tiles at the window's top left
    // corner. With shared memory the surface then draws into the other image.
    void Present(Surface& screen);
    // Puts the picture on the window up again, whole, after an expose; screen
    // is the surface last presented, or none before the first frame.
    void Redraw(const Surface* screen);
    // Paints the whole window black, as it is before the first frame.
    void FillBlack();
    // The server has read a shared-memory image.
    void Completed(uint32_t segment);

private:
    struct SharedImage {
        uint32_t segment = 0;  // 0: none
        uint32_t* pixels = nullptr;
        size_t bytes = 0;
        bool mapped = false;  // a file's mapping, else a System V segment
        int inFlight = 0;     // puts the server has not finished reading
    };

    bool MakePages(int width, int height, uint32_t* pages[2]) override;
    void Put(const uint32_t* page, const std::vector<Rect>& boxes) override;
    bool Reading(const uint32_t* page) const override;
    void Wait() override;
    bool WritesPages() const override { return m_window.NeedsOpaqueAlpha(); }

    bool MakeShared(SharedImage& image, size_t bytes);
    bool MakeSharedFile(SharedImage& image, size_t bytes);
    bool MakeSharedSegment(SharedImage& image, size_t bytes);
    void FreeShared(SharedImage& image);
    void PutPlain(const Surface& screen, const std::vector<Rect>& boxes);

    WindowFollower& m_window;
    std::function<void()> m_waitEvents;
    xcb_gcontext_t m_gc = 0;
    bool m_shared = false;
    bool m_files = false;  // memory files rather than System V segments
    SharedImage m_images[2];
    int m_width = 0, m_height = 0;  // of the images
    ScreenPages m_pages{*this};
    std::vector<uint32_t> m_band;  // a box's rows, packed, for a plain request
    std::FILE* m_boxLog = nullptr;
};

}  // namespace orv
