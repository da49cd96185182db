#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "display/api/rect.h"
#include "display/api/surface.h"

namespace orv {

// What a window system offers for pages: memory it reads pictures from
// without a copy of ours (images shared with the X server), handed over
// without waiting, with word back once it has finished reading.
class PageSink {
public:
    virtual ~PageSink() = default;

    // Two pages of width x height pixels, rows of width, or false. Making them
    // again frees the pages made before.
    virtual bool MakePages(int width, int height, uint32_t* pages[2]) = 0;
    // Hands the boxes of the page to the window system and returns at once:
    // from Present the runs of ChangedRuns, for the sink's send policy.
    virtual void Put(const uint32_t* page, const std::vector<Rect>& boxes) = 0;
    // True while the window system may still be reading the page.
    virtual bool Reading(const uint32_t* page) const = 0;
    // Waits for the window system's next word.
    virtual void Wait() = 0;
    // True when Put writes into the page (the alpha byte some windows need):
    // the show then cannot draw on in a page once it is put.
    virtual bool WritesPages() const { return false; }
};

// Two pages taking turns as the screen surface's pixels. The show's copy of
// its back surface goes straight into the page the window system is not
// reading, and that page goes up while the other is written: the copy is the
// only one our process makes, and no frame waits for the server unless the
// server is a whole frame behind. Only the tiles that may differ from the
// picture on the screen go up.
//
// Where the screen surface has a back surface of its size attached, one
// thread draws it or it is no larger than kHeldDrawsMostPixels and its frames
// can fade it in the pause (Surface::BackMayShow), the window system leaves
// pages as put, and the pages may go to the back surface (BackPages), the
// back surface draws into a page instead and that page goes up: the show
// copies nothing (Surface::ShowsBack), and Present returns once the window
// system has read the page, so that the show may draw on in it. The other
// page only carries the first picture. Pages lent to the screen surface go
// to the back surface once it may show. (Up to that size the show's held
// draws fade the picture first, through the pause; elsewhere on several
// threads the copy and fade run through the pause, where a fade that must
// wait for the server would not.)
class ScreenPages {
public:
    explicit ScreenPages(PageSink& sink) : m_sink(sink) {}

    // Whether a back surface may draw into a page, from the next surface
    // that gets pages on; on by default.
    void BackPages(bool on) { m_backPages = on; }

    // Puts the surface's picture up, or its back surface's where that draws
    // into a page. Else it gives the surface the other page to be written
    // next, once the window system has let go of it. A surface not yet drawing
    // into pages gets them now (one copy of its picture, and of its back
    // surface's); false when the sink has none to give, and then nothing went
    // up.
    bool Present(Surface& screen);
    // Puts the picture on the screen up again, whole (after an expose). Where
    // the back surface draws into a page, that is its picture as it is now,
    // faded since it went up.
    void Redraw();
    // True when the surface draws into these pages, or its back surface.
    bool Serves(const Surface& screen) const;

private:
    // Whether the screen's back surface draws into a page where it may.
    bool BackGoesUp(const Surface& screen) const;
    bool Lend(Surface& screen);
    // From pages taking turns as the screen surface's to the back surface's.
    bool LendToBack(Surface& screen);
    bool PresentBack(Surface& back);
    // Returns once the window system has read page.
    void AwaitRead(const uint32_t* page);

    PageSink& m_sink;
    uint32_t* m_pages[2] = {nullptr, nullptr};
    int m_width = 0, m_height = 0;
    bool m_backPages = true;
    // The page off the surface, which holds the picture on the screen.
    std::optional<SurfacePage> m_front;
    // The surface's own memory while it draws into pages, and its back
    // surface's while that draws into one.
    std::optional<SurfacePage> m_own, m_backOwn;
    // Where the back surface draws into a page: the tiles of the picture on
    // the screen, and the page put last.
    std::optional<TileMap> m_shown;
    const uint32_t* m_lastPut = nullptr;
};

// The boxes of the surface that may differ from before: the tiles lit in
// either map, or marked changed in the second; neighbouring tiles in a row
// make one box, and boxes of one width above each other one taller box.
std::vector<Rect> ChangedBoxes(const TileMap& before, const TileMap& now);
// The same tiles as runs of neighbours, one box per run in each row of tiles.
std::vector<Rect> ChangedRuns(const TileMap& before, const TileMap& now);

}  // namespace orv
