#include "web/web_host.h"

#include <emscripten.h>

#include "display/api/surface.h"
#include "display/present/screen_pages.h"
#include "web/rgba_pixels.h"

// The page's script hands the boxes (left, top, right, bottom, in pixels) of
// the canvas's pixels, RGBA bytes of width per row, to the canvas; it took
// convertMs to put them in that order.
EM_JS(void, orv_present, (const uint32_t* pixels, int width, int height, const int* boxes, int count, double convertMs),
      {
          Module.presentFrame(HEAPU8, pixels, width, height, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count),
                              convertMs);
      });

namespace orv {

int32_t WebHost::GetTickCount() {
    if (Virtual()) return static_cast<int32_t>(m_virtualNow);
    const double raw = emscripten_get_now();
    if (m_resumed && m_lastRaw >= 0 && raw - m_lastRaw > kFramePauseMs) m_hidden += raw - m_lastRaw - kFramePauseMs;
    m_resumed = false;
    m_lastRaw = raw;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(raw - m_hidden)));
}

void WebHost::PaceFrame() {
    if (Virtual()) m_virtualNow += static_cast<uint32_t>(m_frameMs);
}

void WebHost::Sleep(int milliseconds) {
    // The page's clock cannot be waited on inside a frame; the show only waits
    // while the display's size differs from its own, which the shell never lets happen.
    if (Virtual()) m_virtualNow += static_cast<uint32_t>(milliseconds);
}

void WebHost::Present(Surface& primary) {
    const int width = primary.Width(), height = primary.Height();
    // A canvas of a new size is cleared: all of it, into a new picture.
    const bool whole = !primary.TileSkipping() || width != m_canvasWidth ||
                       m_canvas.size() != static_cast<size_t>(width) * static_cast<size_t>(height);
    m_boxes.clear();
    if (whole) {
        m_canvas.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        m_canvasWidth = width;
        m_boxes = {0, 0, width, height};
    } else {
        for (const Rect& b : ChangedBoxes(primary.Tiles(), primary.Tiles()))
            m_boxes.insert(m_boxes.end(), {b.left, b.top, b.right, b.bottom});
    }
    primary.Tiles().ClearChanged();
    if (m_boxes.empty()) return;
    const double at = emscripten_get_now();
    for (size_t i = 0; i < m_boxes.size(); i += 4) {
        const int left = m_boxes[i], top = m_boxes[i + 1], right = m_boxes[i + 2], bottom = m_boxes[i + 3];
        for (int y = top; y < bottom; ++y)
            XrgbToRgba(m_canvas.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + left,
                       primary.Row(y) + left, right - left);
    }
    orv_present(m_canvas.data(), width, height, m_boxes.data(), static_cast<int>(m_boxes.size() / 4),
                emscripten_get_now() - at);
}

}  // namespace orv
