#include "display/present/screen_pages.h"

#include <cstring>

#include "display/present/send_boxes.h"

namespace orv {

std::vector<Rect> ChangedRuns(const TileMap& before, const TileMap& now) {
    std::vector<Rect> runs;
    const auto differs = [&](int c, int r) { return before.Lit(c, r) || now.Lit(c, r) || now.Changed(c, r); };
    for (int r = 0; r < now.Rows(); ++r) {
        for (int c = 0; c < now.Columns();) {
            if (!differs(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < now.Columns() && differs(c, r)) ++c;
            runs.push_back(Rect{now.Left(first), now.Top(r), now.Right(c - 1), now.Bottom(r)});
        }
    }
    return runs;
}

std::vector<Rect> ChangedBoxes(const TileMap& before, const TileMap& now) {
    return SendBoxes(ChangedRuns(before, now), 0);
}

bool ScreenPages::Serves(const Surface& screen) const {
    const uint32_t* p = screen.Pixels();
    return m_front && screen.Width() == m_width && screen.Height() == m_height && (p == m_pages[0] || p == m_pages[1]);
}

bool ScreenPages::Lend(Surface& screen) {
    // Pages lent before went to a surface that is gone.
    m_front.reset();
    m_own.reset();
    const int w = screen.Width(), h = screen.Height();
    if (!m_sink.MakePages(w, h, m_pages)) {
        m_pages[0] = m_pages[1] = nullptr;
        return false;
    }
    m_width = w;
    m_height = h;
    // The picture so far moves into the first page, once.
    std::memcpy(m_pages[0], screen.Pixels(), static_cast<size_t>(w) * h * sizeof(uint32_t));
    m_own = SurfacePage{m_pages[0], screen.Tiles()};
    screen.ExchangePage(*m_own);
    // What the second holds is not known: every tile counts as lit.
    m_front = SurfacePage{m_pages[1], TileMap(w, h)};
    return true;
}

bool ScreenPages::Present(Surface& screen) {
    if (!Serves(screen) && !Lend(screen)) return false;
    m_sink.Put(screen.Pixels(), ChangedRuns(m_front->tiles, screen.Tiles()));
    screen.Tiles().ClearChanged();
    screen.ExchangePage(*m_front);
    // Put up a frame ago, or at an expose since: almost always read by now.
    while (m_sink.Reading(screen.Pixels())) m_sink.Wait();
    return true;
}

void ScreenPages::Redraw() {
    if (m_front) m_sink.Put(m_front->pixels, {Rect{0, 0, m_width, m_height}});
}

}  // namespace orv
