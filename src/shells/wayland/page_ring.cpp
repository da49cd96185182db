#include "shells/wayland/page_ring.h"

#include <algorithm>
#include <cstring>

#include "display/present/screen_pages.h"

namespace orv {

bool PageRing::Serves(const Surface& screen) const {
    return m_own && screen.Width() == m_width && screen.Height() == m_height && screen.Pixels() == m_lent;
}

bool PageRing::AddBuffer() {
    uint32_t* pixels = m_sink.MakeBuffer(m_width, m_height);
    if (!pixels) return false;
    ++m_buffers;
    // A new memory file is black, but nothing relies on it: every tile lit.
    m_spare.push_back(SurfacePage{pixels, TileMap(m_width, m_height)});
    return true;
}

bool PageRing::Lend(Surface& screen) {
    // Buffers lent before went to a surface that is gone, or of another size.
    m_own.reset();
    m_front.reset();
    m_lent = nullptr;
    m_spare.clear();
    m_sink.FreeBuffers();
    m_buffers = 0;
    m_width = screen.Width();
    m_height = screen.Height();
    if (!AddBuffer() || !AddBuffer()) {
        m_spare.clear();
        m_sink.FreeBuffers();
        m_buffers = 0;
        return false;
    }
    // The picture so far moves into the first buffer, once.
    SurfacePage first = std::move(m_spare.front());
    m_spare.erase(m_spare.begin());
    std::memcpy(first.pixels, screen.Pixels(), static_cast<size_t>(m_width) * m_height * sizeof(uint32_t));
    first.tiles = screen.Tiles();
    screen.ExchangePage(first);
    m_own = std::move(first);
    m_lent = screen.Pixels();
    return true;
}

bool PageRing::Present(Surface& screen) {
    if (!Serves(screen) && !Lend(screen)) return false;
    // Damage is what may differ from the surface's picture so far; with
    // nothing of ours on it yet, or no tiles kept to tell, the whole buffer.
    m_sink.Put(screen.Pixels(), m_front && screen.TileSkipping()
                                    ? ChangedBoxes(m_front->tiles, screen.Tiles())
                                    : std::vector<Rect>{Rect{0, 0, m_width, m_height}});
    screen.Tiles().ClearChanged();
    if (m_front) m_spare.push_back(std::move(*m_front));
    m_front.reset();

    const auto free = [this] {
        return std::find_if(m_spare.begin(), m_spare.end(),
                            [this](const SurfacePage& s) { return !m_sink.Held(s.pixels); });
    };
    auto next = free();
    while (next == m_spare.end()) {
        // Out of memory for a third: wait for one of the two instead.
        if (!(m_buffers < kMostBuffers && AddBuffer()) && !m_sink.Wait()) return false;
        next = free();
    }
    SurfacePage page = std::move(*next);
    m_spare.erase(next);
    screen.ExchangePage(page);
    m_front = std::move(page);
    m_lent = screen.Pixels();
    return true;
}

}  // namespace orv
