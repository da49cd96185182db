#include "web/web_host.h"

#include <emscripten.h>

#include <vector>

#include "display/present/screen_pages.h"
#include "display/api/surface.h"

// The page's script uploads the boxes (left, top, right, bottom, in pixels) of
// the surface's pixels, XRGB words of width per row.
EM_JS(void, orv_present, (const uint32_t* pixels, int width, int height, const int* boxes, int count),
      { Module.presentFrame(HEAPU8, pixels, width, height, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count)); });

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
    std::vector<int> boxes;
    if (primary.TileSkipping()) {
        for (const Rect& b : ChangedBoxes(primary.Tiles(), primary.Tiles()))
            boxes.insert(boxes.end(), {b.left, b.top, b.right, b.bottom});
    } else {
        boxes = {0, 0, primary.Width(), primary.Height()};
    }
    primary.Tiles().ClearChanged();
    if (!boxes.empty())
        orv_present(primary.Row(0), primary.Width(), primary.Height(), boxes.data(),
                    static_cast<int>(boxes.size() / 4));
}

}  // namespace orv
