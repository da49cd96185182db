#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/api/rect.h"
#include "display/api/surface.h"

namespace orv {

// What a compositor offers for pages: buffers in memory it reads without a
// copy of ours (wl_shm), committed with the boxes that changed, and held by
// it until it says it has let go (wl_buffer.release).
class BufferSink {
public:
    virtual ~BufferSink() = default;
    // A buffer of width x height pixels, rows of width, or null.
    virtual uint32_t* MakeBuffer(int width, int height) = 0;
    // Lets go of every buffer made so far.
    virtual void FreeBuffers() = 0;
    // Commits the buffer with these boxes damaged; the compositor holds it
    // from now until it releases it.
    virtual void Put(const uint32_t* buffer, const std::vector<Rect>& boxes) = 0;
    virtual bool Held(const uint32_t* buffer) const = 0;
    // Waits for the compositor's next word; false once the connection is lost.
    virtual bool Wait() = 0;
};

// The screen surface's pixels in turn in buffers the compositor reads: the
// show's copy of its back surface goes straight into a buffer the compositor
// does not hold, and only the tiles that may differ from the picture on the
// screen are damaged. A buffer the compositor holds is never written: the
// surface takes a free one, and where the compositor holds both of two, a
// third is made; only with all three held does a frame wait.
class PageRing {
public:
    static constexpr int kMostBuffers = 3;

    explicit PageRing(BufferSink& sink) : m_sink(sink) {}

    // Commits the surface's picture and gives the surface a free buffer to
    // be written next. A surface not yet drawing into buffers (the first
    // frame, or a new size) gets them now, with one copy of its picture, and
    // that commit damages the whole buffer. False when no buffer can be made
    // or the connection is lost.
    bool Present(Surface& screen);
    bool Serves(const Surface& screen) const;
    int Buffers() const { return m_buffers; }

private:
    bool Lend(Surface& screen);
    bool AddBuffer();

    BufferSink& m_sink;
    int m_width = 0, m_height = 0;
    int m_buffers = 0;
    // The surface's own memory while it draws into buffers.
    std::optional<SurfacePage> m_own;
    // The buffer committed last, off the surface: the picture on the screen.
    std::optional<SurfacePage> m_front;
    const uint32_t* m_lent = nullptr;  // the buffer the surface draws into
    // Buffers neither on the surface nor the picture on the screen.
    std::vector<SurfacePage> m_spare;
};

}  // namespace orv
