#include "shells/x11/fps_readout.h"

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

// Seven lines of the 12-pixel face, 13 apart; a part's line is at most 14
// characters of 6 pixels.
constexpr int kLineStep = 13, kBoxWidth = 90, kBoxHeight = 4 + FpsReadout::kLines * kLineStep, kMargin = 8;
const FontSpec kFont{"ＭＳ ゴシック", 9, true, 128};

// Average milliseconds in four characters or fewer, as many decimals as fit.
std::string Milliseconds(int64_t sumNs, int frames) {
    // No frames would mean a division by zero, so a dash pair stands for no data.
    if (frames == 0) return "--";
    const double ms = static_cast<double>(sumNs) / 1e6 / frames;
    char text[16];
    // The limits lie where rounding would add a character: 9.99 prints as "9.99", but 9.995 goes
    // on to one decimal and 99.95 to none. For example, 25,000,000 ns over 2 frames is 12.5 ms and
    // prints as "12.5".
    if (ms < 9.995)
        std::snprintf(text, sizeof text, "%.2f", ms);
    else if (ms < 99.95)
        std::snprintf(text, sizeof text, "%.1f", ms);
    else if (ms < 999.5)
        std::snprintf(text, sizeof text, "%.0f", ms);
    else
        return ">999";
    return text;
}

// 30 of 120 tiles gives "25%"; a period without tiles gives dashes.
std::string Share(int64_t part, int64_t whole) {
    if (whole <= 0) return "--";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// Name and value are padded to four characters to keep the columns in line: "sim  1.25 ms".
std::string PartLine(const char* name, const std::string& value, const std::string& after) {
    char line[32];
    std::snprintf(line, sizeof line, "%-4s %4s %s", name, value.c_str(), after.c_str());
    return line;
}

}  // namespace

FpsReadout::FpsReadout(TextRenderer& text) : m_text(text), m_box(kBoxWidth, kBoxHeight) {
    m_text.PrepareFont(kFont);
    m_lines[0] = "FPS: --";
    m_lines[1] = "Load: --";
    // With all sums at zero this fills the part lines with dashes and renders, so Draw has a
    // complete box before the first period ends.
    EndPeriod();
}

void FpsReadout::FramePresented(int64_t nowMs) {
    // A negative start means that no period has begun. The first frame only starts the clock and
    // is not counted, so m_frames counts the intervals between frames.
    if (m_periodStart < 0) {
        m_periodStart = nowMs;
        m_sleptMs = 0;
        return;
    }
    ++m_frames;
    const int64_t elapsed = nowMs - m_periodStart;
    if (elapsed < 1000) return;
    char line[32];
    // Divides by the time that really passed, not by a nominal second: 61 frames in 1016 ms give
    // 60.0.
    std::snprintf(line, sizeof line, "FPS: %.1f", m_frames * 1000.0 / static_cast<double>(elapsed));
    m_lines[0] = line;
    // Load is the share of the period not slept: 250 ms of sleep in 1000 ms gives 75%. The clamp
    // covers a sleep total larger than the elapsed time.
    const double load =
        100.0 * std::clamp(1.0 - static_cast<double>(m_sleptMs) / static_cast<double>(elapsed), 0.0, 1.0);
    std::snprintf(line, sizeof line, "Load: %.0f%%", load);
    m_lines[1] = line;
    m_periodStart = nowMs;
    m_frames = 0;
    m_sleptMs = 0;
    EndPeriod();
}

void FpsReadout::FrameParts(const FrameProfile& frame) {
    // Counted apart from m_frames, so the averages divide by the number of profiles received.
    ++m_partFrames;
    m_simulationNs += frame.simulationNs;
    m_drawingNs += frame.drawingNs;
    m_fadeNs += frame.fadeNs;
    m_copyNs += frame.copyNs;
    m_presentNs += frame.presentNs;
    m_tiles += frame.tiles;
    m_fadedTiles += frame.fadedTiles;
    m_copiedTiles += frame.copiedTiles;
}

void FpsReadout::EndPeriod() {
    // The tile shares stand beside the parts that go over those tiles.
    const int n = m_partFrames;
    m_lines[2] = PartLine("sim", Milliseconds(m_simulationNs, n), "ms");
    m_lines[3] = PartLine("draw", Milliseconds(m_drawingNs, n), "ms");
    // Tiles faded in no time of the fade's own: the fade went in the copy's pass.
    const bool fadeInCopy = m_fadeNs == 0 && m_fadedTiles > 0;
    m_lines[4] = PartLine("fade", fadeInCopy ? "+cp" : Milliseconds(m_fadeNs, n), Share(m_fadedTiles, m_tiles));
    m_lines[5] = PartLine(fadeInCopy ? "cp+f" : "copy", Milliseconds(m_copyNs, n), Share(m_copiedTiles, m_tiles));
    m_lines[6] = PartLine("put", Milliseconds(m_presentNs, n), "ms");
    m_partFrames = 0;
    m_simulationNs = m_drawingNs = m_fadeNs = m_copyNs = m_presentNs = 0;
    m_tiles = m_fadedTiles = m_copiedTiles = 0;
    Render();
}

void FpsReadout::Render() {
    // Clears the old text first, or the new digits would be drawn over it.
    m_box.BltColorFill(InRect(0, 0, kBoxWidth, kBoxHeight), 0);
    for (int i = 0; i < kLines; ++i) m_text.DrawText(m_box, 3, 2 + i * kLineStep, m_lines[i], kFont, 0xFFFFFF);
}

// In a picture 800 wide the box starts at 800 - 90 - 8 = 702; in one 60 wide it starts at 0 and is
// cut to 60. The pixel rows must follow each other without padding. The result is the area that
// was overwritten.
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
