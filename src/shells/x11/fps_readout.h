#pragma once

#include <cstdint>
#include <string>

#include "display/surface.h"
#include "display/text_renderer.h"

namespace orv {

// The --fps read-out: frames put on the screen per second, and the share of
// the time the show spent working rather than in its pacing sleep, measured
// over the last second and drawn in the bottom right corner of each outgoing
// picture. It is drawn onto the screen surface only, which the show never
// reads back, never into the back surface.
class FpsReadout {
public:
    explicit FpsReadout(TextRenderer& text);

    // A frame went out at nowMs (monotonic milliseconds).
    void FramePresented(int64_t nowMs);
    void Slept(int milliseconds) { m_sleptMs += milliseconds; }

    // Draws onto a picture of width x height pixels, rows of width; returns
    // the box it drew over.
    Rect Draw(uint32_t* pixels, int width, int height) const;

    std::string Text() const { return m_lines[0] + " " + m_lines[1]; }

private:
    void Render();

    TextRenderer& m_text;
    Surface m_box;
    int64_t m_periodStart = -1;
    int m_frames = 0;
    int64_t m_sleptMs = 0;
    std::string m_lines[2] = {"FPS: --", "Load: --"};
};

}  // namespace orv
