/*
 * Copies the lit tiles of a device's target to the screen and fades that target in the same sweep,
 * one row of tiles at a time. The rows go to the screen's band pool when it has several threads,
 * otherwise they run on the caller's. Atomic counters gather tile counts and times for the report
 * at the end.
 */
#include "display/copy_and_fade.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include "display/band_pool.h"
#include "display/device.h"
#include "display/pixel_copy.h"
#include "display/surface.h"
#include "display/tile_fade.h"
#include "display/tiles.h"

namespace orv {

namespace {

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The two halves' times over the rows one thread did.
struct RowTimes {
    std::atomic<int64_t> copyNs{0}, fadeNs{0};
};

}  // namespace

bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts) {
    Surface& back = device.Target();
    if (screen.DcOut() || back.DcOut() || !screen.CopiesByTiles(back)) return false;
    const std::optional<uint32_t> fd = TileFadeFactor(device, colour);
    if (!fd) return false;

    std::atomic<int> copied{0}, faded{0};
    RowTimes times;
    const auto doRow = [&](int r, std::vector<TileRun>& runs, FadeScratch& scratch) {
        const int64_t start = Now();
        // The copy must come before the fade, or the screen would receive the already faded row.
        copied.fetch_add(CopyLitTileRow(screen, back, r, runs), std::memory_order_relaxed);
        const int64_t mid = Now();
        faded.fetch_add(FadeLitTileRow(back, r, *fd, scratch), std::memory_order_relaxed);
        times.copyNs.fetch_add(mid - start, std::memory_order_relaxed);
        times.fadeNs.fetch_add(Now() - mid, std::memory_order_relaxed);
    };
    const int rows = back.Tiles().Rows();
    BandPool* bands = screen.Bands();
    if (bands && bands->Threads() > 1) {
        // Past a 4K screen, as each pass alone: each row of tiles a band.
        bands->Run(rows, [&](int r) {
            // Each band has its own lists, as bands may run at the same time; the single-threaded
            // loop reuses one set.
            std::vector<TileRun> runs;
            FadeScratch scratch;
            doRow(r, runs, scratch);
            StreamFence();
        });
    } else {
        std::vector<TileRun> runs;
        FadeScratch scratch;
        for (int r = 0; r < rows; ++r) doRow(r, runs, scratch);
        StreamFence();
    }
    parts.copied = copied.load();
    parts.faded = faded.load();
    const int64_t total = times.copyNs.load() + times.fadeNs.load();
    // The times are summed over threads, so this is a share of work, not of elapsed time: 300 ns
    // copying and 100 ns fading give 0.75.
    parts.copyShare = total > 0 ? static_cast<double>(times.copyNs.load()) / static_cast<double>(total) : 0.5;
    return true;
}

}  // namespace orv
