#pragma once

#include <cstdint>
#include <vector>

#include "display/raster/canvas.h"
#include "display/raster/fixed_point.h"
#include "display/raster/polygon_walk.h"
#include "display/raster/span_constants.h"

namespace orv {

// Polygons held back while open and drawn together when finished, in bands
// of rows on the target's drawing threads: a frame's sprites are too small to
// share one at a time, but together they share well. Each band draws its
// rows of every polygon in the order they came, and each polygon's edges
// start exactly at a band's first row, so every pixel sees the same draws in
// the same order as when they are drawn one by one: the same picture.
//
// Until Finish nothing else may draw on the target, and a held polygon's
// texture must not change. Capacity is kept, so a steady run allocates
// nothing.
class DrawBatch {
public:
    explicit DrawBatch(Canvas& target) : m_target(target) {}

    bool IsOpen() const { return m_open; }
    // Opens when the target has more than one drawing thread; stays closed
    // otherwise, so the polygons are drawn at once. For one thread to draw
    // later (Hold, DrawHeld), in one band: no sprite is set up twice. With
    // marksLater the tiles under the polygons are lit only when they are
    // drawn, for a pass that must first find the tiles lit before them.
    void Open(bool forOneThread = false, bool marksLater = false);
    // Holds the polygon p of n <= 4 vertices, walked with walk and k, and
    // lights the target's tiles under it (see Open).
    void Add(PolygonWalk walk, const FixedPoint* p, int n, const SpanConstants& k);
    // Draws every polygon held and closes.
    void Finish();
    // Closes but keeps what it holds for DrawHeld, which draws it all on the
    // calling thread, band after band, the same picture as Finish: for a pass
    // that draws it later, on a thread of its own. Until then nothing else
    // may draw on the target; Finish draws it as ever.
    void Hold() { m_open = false; }
    bool Holding() const { return !m_open && !m_held.empty(); }
    void DrawHeld();

private:
    struct Held {
        PolygonWalk walk;
        FixedPoint p[4];
        int n;
        SpanConstants k;
        int left, right, top, end;  // the target pixels of its bounds
    };
    // Band b covers the rows BandTop(b)..BandTop(b + 1) - 1.
    int64_t BandTop(int b) const { return m_target.Height() * int64_t{b} / m_bands; }
    void DrawBand(int band);
    // Lights the tiles under every polygon held, where Open left that for later.
    void MarkHeld();
    void Clear();

    Canvas& m_target;
    bool m_open = false;
    bool m_marksLater = false;
    int m_bands = 0;
    std::vector<Held> m_held;
    std::vector<std::vector<uint32_t>> m_inBand;  // indices into m_held, in order
};

}  // namespace orv
