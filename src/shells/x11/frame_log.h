#pragma once

#include <cstddef>
#include <string>

#include "show/show_state.h"

namespace orv {

// A line per frame for tests that watch the hosted show from outside: the
// frame's number, the tick count at its end, its length (StepTime), how many
// simulation steps the next frame will run, ShowClock, the live particles,
// the picture's size and the drawing threads; before the first, the settings the show took. Kept only
// when ORVANDEL_FRAME_LOG names a file.
class FrameLog {
public:
    explicit FrameLog(const char* path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool On() const { return m_fd >= 0; }
    // A line of its own, "# " and the text: how the pictures reach the window.
    void Note(const std::string& text);
    // After the frame clock update of a frame.
    void FrameEnded(const ShowState& show);

private:
    void Write(const char* line, size_t size);

    int m_fd = -1;
    long m_frame = 0;
};

}  // namespace orv
