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
};

// Two pages taking turns as the screen surface's pixels. The show's copy of
// its back surface goes straight into the page the window system is not
// reading, and that page goes up while the other is written: the copy is the
// only one our process makes, and no frame waits for the server unless the
// server is a whole frame behind. Only the tiles that may differ from the
// picture on the screen go up.
class ScreenPages {
public:
    explicit ScreenPages(PageSink& sink) : m_sink(sink) {}

    // Puts the surface's picture up and gives it the other page to be
    // written next, once the window system has let go of it. A surface not
    // yet drawing into pages gets them now (one copy of its picture); false
    // when the sink has none to give, and then nothing went up.
    bool Present(Surface& screen);
    // Puts the picture on the screen up again, whole (after an expose).
    void Redraw();
    // True when the surface draws into these pages.
    bool Serves(const Surface& screen) const;

private:
    bool Lend(Surface& screen);

    PageSink& m_sink;
    uint32_t* m_pages[2] = {nullptr, nullptr};
    int m_width = 0, m_height = 0;
    // The page off the surface, which holds the picture on the screen.
    std::optional<SurfacePage> m_front;
    // The surface's own memory while it draws into pages.
    std::optional<SurfacePage> m_own;
};

// The boxes of the surface that may differ from before: the tiles lit in
// either map, or marked changed in the second; neighbouring tiles in a row
// make one box, and boxes of one width above each other one taller box.
std::vector<Rect> ChangedBoxes(const TileMap& before, const TileMap& now);
// The same tiles as runs of neighbours, one box per run in each row of tiles.
std::vector<Rect> ChangedRuns(const TileMap& before, const TileMap& now);

}  // namespace orv
