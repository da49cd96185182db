#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/api/surface.h"
#include "display/api/text_renderer.h"
#include "show/frame_profile.h"

namespace orv {

// The --fps read-out: frames put on the screen per second, the share of the
// time the show spent working rather than in its pacing sleep, and where a
// frame's time went, part by part, measured over the last second and drawn in
// the bottom right corner of each outgoing picture. It is drawn onto the
// screen surface only, which the show never reads back, never into the back
// surface.
class FpsReadout {
public:
    static constexpr int kLines = 7;

    explicit FpsReadout(TextRenderer& text);

    // A frame went out at nowMs (monotonic milliseconds).
    void FramePresented(int64_t nowMs);
    void Slept(int milliseconds) { m_sleptMs += milliseconds; }
    // A finished frame's parts; averaged over the frames whose parts came in
    // since the last period ended.
    void FrameParts(const FrameProfile& frame);

    // Draws onto a picture of width x height pixels, rows of width; returns
    // the box it drew over.
    Rect Draw(uint32_t* pixels, int width, int height) const;

    // What the box shows, top line first.
    const std::array<std::string, kLines>& Lines() const { return m_lines; }

private:
    void EndPeriod();
    void Render();

    TextRenderer& m_text;
    Surface m_box;
    int64_t m_periodStart = -1;
    int m_frames = 0;
    int64_t m_sleptMs = 0;
    // The period's sums of the frames' parts.
    int m_partFrames = 0;
    int64_t m_simulationNs = 0, m_drawingNs = 0, m_fadeNs = 0, m_copyNs = 0, m_presentNs = 0;
    int64_t m_tiles = 0, m_fadedTiles = 0, m_copiedTiles = 0;
    std::array<std::string, kLines> m_lines;
};

}  // namespace orv
