#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "display/raster/canvas.h"
#include "display/raster/fixed_point.h"
#include "display/raster/polygon_walk.h"
#include "display/raster/span_constants.h"

namespace orv {

// Polygons drawn together in bands of rows on the target's drawing threads:
// a frame's sprites are too small to share one at a time, but together they
// share well. Each band draws its rows of every polygon in the order they
// came, and each polygon's edges start exactly at a band's first row, so
// every pixel sees the same draws in the same order as when they are drawn
// one by one: the same picture.
//
// The threads draw while the polygons still come: from Open on, the other
// threads take the bands of the polygons handed over so far, a band on one
// thread at a time, while the caller sets up the next ones. Setting a sprite
// up costs about what drawing it does, so on the caller's thread alone it
// kept the others waiting.
//
// Until Finish nothing else may draw on the target or run on its threads,
// and a held polygon's texture must not change. Capacity is kept, so a
// steady run allocates nothing.
class DrawBatch {
public:
    explicit DrawBatch(Canvas& target) : m_target(target) {}

    bool IsOpen() const { return m_open; }
    // Opens when the target has more than one drawing thread; stays closed
    // otherwise, so the polygons are drawn at once.
    void Open();
    // Holds the polygon p of n <= 4 vertices, walked with walk and k, and
    // lights the target's tiles under it.
    void Add(PolygonWalk walk, const FixedPoint* p, int n, const SpanConstants& k);
    // Draws every polygon held, on the caller's thread too, and closes.
    void Finish();

private:
    struct Held {
        PolygonWalk walk;
        FixedPoint p[4];
        int n;
        SpanConstants k;
    };
    // A band's polygons (indices into m_held, in order), those handed over
    // and those drawn, and whether a thread holds it. One cache line of its
    // own for what the threads write.
    struct alignas(64) Band {
        std::atomic<int> handed{0};
        std::atomic<int> drawn{0};
        std::atomic<bool> held{false};
        std::vector<uint32_t> polygons;
    };
    // A drawing thread's part, given to the target's threads.
    struct Share {
        DrawBatch* batch;
        void operator()(int slot) const { batch->Draw(slot); }
    };

    // Band b covers the rows BandTop(b)..BandTop(b + 1) - 1.
    int64_t BandTop(int b) const { return m_target.Height() * int64_t{b} / m_bands; }
    // The polygons held so far go to the threads.
    void HandOver();
    void WakeSleepers();
    // Draws until the batch is closed and every band is drawn.
    void Draw(int slot);
    // Draws what the bands not held by another thread lack; true if any.
    bool DrawWhatIsThere(int slot);
    bool AllDrawn() const;
    // Waits for more polygons, or the close.
    void AwaitMore(int seen);
    // Room for one more polygon in m_held and in the bands from top to end.
    bool HasRoom(int top, int end) const;
    void MakeRoom(int top, int end);

    Canvas& m_target;
    bool m_open = false;
    int m_bands = 0;
    int m_slots = 0;
    std::vector<Held> m_held;
    std::unique_ptr<Band[]> m_band;
    int m_bandRoom = 0;
    std::atomic<int> m_handed{0};  // polygons handed over, in all
    std::atomic<bool> m_closed{false};
    const Share m_share{this};

    // Threads that found nothing to draw for a while sleep here.
    std::mutex m_sleep;
    std::condition_variable m_woken;
    std::atomic<int> m_sleepers{0};
    int m_handedAtWake = 0;
};

}  // namespace orv
