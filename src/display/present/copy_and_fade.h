#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/present/tile_fade.h"

namespace orv {

class Device;
class Surface;

// The tiles each half of CopyAndFadeLitTiles touched.
struct CopyAndFadeParts {
    int copied = 0, faded = 0;
};

// The copy of the whole of the device's target onto screen, then the fade
// of the target by a box of colour, as CopyLitTiles followed by FadeLitTiles
// make them, pixel for pixel and tile for tile, but one pixel row at a time:
// the fade then finds the row in the cache that the copy has just read it
// into, instead of fetching the whole surface from memory again. Does
// nothing and returns false when the two cannot go together (the copy would
// be refused or not go by tiles, or the fade must draw its box whole); the
// caller then does them apart.
bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts);

// The same pass left to the screen's drawing threads but the caller's, while
// the caller goes on with what touches neither surface (the pause between
// frames): Start begins it, or returns false as CopyAndFadeLitTiles does and
// starts nothing; Finish takes on the caller's thread what no other thread
// has taken, and returns once all is done. Without other threads all of it
// runs in Finish. The pixels and tiles are those CopyAndFadeLitTiles makes.
//
// Where the device holds a batch of draws (Device::HoldBatch), the pass
// draws it first and then copies and fades, all on one other thread: on
// one thread the whole costs about half the processor time that the
// drawing threads together spend on it, and the pause gives it the time.
// Where Start refuses, it has the batch drawn (and afterHeld run) before it
// returns.
class CopyAndFadeRun {
public:
    CopyAndFadeRun() = default;
    ~CopyAndFadeRun() { Finish(); }
    CopyAndFadeRun(const CopyAndFadeRun&) = delete;
    CopyAndFadeRun& operator=(const CopyAndFadeRun&) = delete;

    // afterHeld, if any, runs on the pass's thread right after the held
    // draws: what the frame draws over them by other means than the device.
    bool Start(Surface& screen, Device& device, uint32_t colour, std::function<void()> afterHeld = {});
    bool Running() const { return m_screen != nullptr; }
    // Running on other threads than the caller's.
    bool Behind() const { return Running() && m_onPool; }
    // The tiles each half touched, and the pass's wall-clock nanoseconds: from
    // Start (or, without other threads, Finish), or from the held draws
    // done, to its last row done; and those of the held draws.
    struct Result {
        CopyAndFadeParts parts;
        int64_t ns = 0;
        int64_t drawNs = 0;
    };
    Result Finish();
    // As Finish, but the caller takes no row the other threads will take: for
    // a caller inside the pause, which would only spend its time on them.
    Result Await();

private:
    struct Room {
        std::vector<TileRun> runs;
        FadeScratch fade{RasterPath::Reference};
    };
    struct Rows {
        CopyAndFadeRun* run;
        void operator()(int row, int thread) const { run->DoRow(row, thread); }
    };
    struct Whole {
        CopyAndFadeRun* run;
        void operator()(int thread) const { run->RunWhole(thread); }
    };
    void DoRow(int row, int thread);
    // The held draws, if any, then every row, on one thread.
    void RunWhole(int thread);
    Result End(bool help);

    Surface* m_screen = nullptr;
    Surface* m_back = nullptr;
    Device* m_held = nullptr;  // the device whose batch the pass draws first
    std::function<void()> m_afterHeld;
    uint32_t m_fd = 0;
    bool m_onPool = false;
    std::vector<Room> m_rooms;  // one for each thread
    std::atomic<int> m_copied{0}, m_faded{0};
    std::atomic<int> m_rowsLeft{0};
    int64_t m_startNs = 0, m_drawnNs = 0, m_endNs = 0;
    const Rows m_rows{this};
    const Whole m_whole{this};
};

}  // namespace orv
