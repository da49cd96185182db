#include "display/present/screen_pages.h"

#include <cstring>

#include "display/present/held_draws_run.h"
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
    if (screen.Width() != m_width || screen.Height() != m_height) return false;
    if (m_shown) return screen.ShowsBack() && screen.AttachedBack()->Pixels() == m_pages[0];
    const uint32_t* p = screen.Pixels();
    return m_front && (p == m_pages[0] || p == m_pages[1]);
}

bool ScreenPages::Lend(Surface& screen) {
    // Pages lent before went to surfaces that are gone, or came back from
    // this one (LendToBack).
    m_front.reset();
    m_own.reset();
    m_backOwn.reset();
    m_shown.reset();
    m_lastPut = nullptr;
    screen.SetShowsBack(false);
    const int w = screen.Width(), h = screen.Height();
    if (!m_sink.MakePages(w, h, m_pages)) {
        m_pages[0] = m_pages[1] = nullptr;
        return false;
    }
    m_width = w;
    m_height = h;
    const size_t bytes = static_cast<size_t>(w) * h * sizeof(uint32_t);
    Surface* back = screen.AttachedBack();
    if (BackGoesUp(screen)) {
        // The back surface goes on in the first page; the picture so far
        // goes up from the second, once.
        std::memcpy(m_pages[0], back->Pixels(), bytes);
        m_backOwn = SurfacePage{m_pages[0], back->Tiles()};
        back->ExchangePage(*m_backOwn);
        std::memcpy(m_pages[1], screen.Pixels(), bytes);
        m_sink.Put(m_pages[1], {Rect{0, 0, w, h}});
        m_lastPut = m_pages[1];
        m_shown = screen.Tiles();
        screen.Tiles().ClearChanged();
        screen.SetShowsBack(true);
        return true;
    }
    // The picture so far moves into the first page, once.
    std::memcpy(m_pages[0], screen.Pixels(), bytes);
    m_own = SurfacePage{m_pages[0], screen.Tiles()};
    screen.ExchangePage(*m_own);
    // What the second holds is not known: every tile counts as lit.
    m_front = SurfacePage{m_pages[1], TileMap(w, h)};
    return true;
}

bool ScreenPages::BackGoesUp(const Surface& screen) const {
    const Surface* back = screen.AttachedBack();
    if (!m_backPages || !back || back->Width() != screen.Width() || back->Height() != screen.Height() ||
        !screen.TileSkipping() || !back->TileSkipping() || m_sink.WritesPages())
        return false;
    // The fade then waits for the next frame: for one thread, on its path; on
    // several, up to 4K, in the pause, once the frames can put it there.
    // Larger screens hide their copy and fade in the pause.
    return back->Bands().MaxThreads() == 1 ||
           (int64_t{screen.Width()} * screen.Height() <= kHeldDrawsMostPixels && screen.BackMayShow());
}

bool ScreenPages::LendToBack(Surface& screen) {
    // The picture goes back into the surface's own memory, with its tiles,
    // and the pages are made again once the window system has let go of both.
    std::memcpy(m_own->pixels, screen.Pixels(), static_cast<size_t>(m_width) * m_height * sizeof(uint32_t));
    m_own->tiles = screen.Tiles();
    screen.ExchangePage(*m_own);
    for (const uint32_t* page : m_pages) AwaitRead(page);
    return Lend(screen);
}

bool ScreenPages::Present(Surface& screen) {
    if (Serves(screen)) {
        if (m_shown) return PresentBack(*screen.AttachedBack());
        // The first picture from the back surface's page goes up whole.
        if (BackGoesUp(screen)) return LendToBack(screen);
    } else {
        if (!Lend(screen)) return false;
        if (m_shown) return true;  // the first picture is up
    }
    m_sink.Put(screen.Pixels(), ChangedRuns(m_front->tiles, screen.Tiles()));
    screen.Tiles().ClearChanged();
    screen.ExchangePage(*m_front);
    // Put up a frame ago, or at an expose since: almost always read by now.
    AwaitRead(screen.Pixels());
    return true;
}

void ScreenPages::AwaitRead(const uint32_t* page) {
    while (m_sink.Reading(page)) m_sink.Wait();
}

bool ScreenPages::PresentBack(Surface& back) {
    m_sink.Put(back.Pixels(), ChangedRuns(*m_shown, back.Tiles()));
    m_lastPut = back.Pixels();
    *m_shown = back.Tiles();
    back.Tiles().ClearChanged();
    // The show draws on in the page, the fade first: not before the window
    // system has read it.
    AwaitRead(back.Pixels());
    return true;
}

void ScreenPages::Redraw() {
    if (m_shown) {
        m_sink.Put(m_lastPut, {Rect{0, 0, m_width, m_height}});
        // The back surface draws on in it.
        AwaitRead(m_lastPut);
    } else if (m_front) {
        m_sink.Put(m_front->pixels, {Rect{0, 0, m_width, m_height}});
    }
}

}  // namespace orv
