#include "shells/x11/fps_readout.h"

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

constexpr int kBoxWidth = 96, kBoxHeight = 30, kMargin = 8;
const FontSpec kFont{"ＭＳ ゴシック", 9, true, 128};

}  // namespace

FpsReadout::FpsReadout(TextRenderer& text) : m_text(text), m_box(kBoxWidth, kBoxHeight) {
    m_text.PrepareFont(kFont);
    Render();
}

void FpsReadout::FramePresented(int64_t nowMs) {
    if (m_periodStart < 0) {
        m_periodStart = nowMs;
        m_sleptMs = 0;
        return;
    }
    ++m_frames;
    const int64_t elapsed = nowMs - m_periodStart;
    if (elapsed < 1000) return;
    char line[32];
    std::snprintf(line, sizeof line, "FPS: %.1f", m_frames * 1000.0 / static_cast<double>(elapsed));
    m_lines[0] = line;
    const double load =
        100.0 * std::clamp(1.0 - static_cast<double>(m_sleptMs) / static_cast<double>(elapsed), 0.0, 1.0);
    std::snprintf(line, sizeof line, "Load: %.0f%%", load);
    m_lines[1] = line;
    m_periodStart = nowMs;
    m_frames = 0;
    m_sleptMs = 0;
    Render();
}

void FpsReadout::Render() {
    m_box.BltColorFill(InRect(0, 0, kBoxWidth, kBoxHeight), 0);
    m_text.DrawText(m_box, 3, 2, m_lines[0], kFont, 0xFFFFFF);
    m_text.DrawText(m_box, 3, 15, m_lines[1], kFont, 0xFFFFFF);
}

Rect FpsReadout::Draw(uint32_t* pixels, int width, int height) const {
    // Above the load bar's five rows along the bottom edge.
    const int x0 = std::max(0, width - kBoxWidth - kMargin), y0 = std::max(0, height - kBoxHeight - kMargin);
    const int w = std::min(kBoxWidth, width - x0), h = std::min(kBoxHeight, height - y0);
    // Opaque also in a window with an alpha byte.
    for (int y = 0; y < h; ++y) {
        const uint32_t* from = m_box.Row(y);
        uint32_t* to = pixels + static_cast<size_t>(y0 + y) * width + x0;
        for (int x = 0; x < w; ++x) to[x] = from[x] | 0xFF000000u;
    }
    return Rect{x0, y0, x0 + w, y0 + h};
}

}  // namespace orv
