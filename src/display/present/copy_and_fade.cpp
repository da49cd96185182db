#include "display/present/copy_and_fade.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include "display/api/device.h"
#include "display/api/surface.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "display/raster/pixel_copy.h"
#include "display/raster/tile_copy.h"

namespace orv {

namespace {

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One in this many pixel rows is timed, for the shares of the two halves.
constexpr int kTimedRowEvery = 8;

}  // namespace

bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts, bool timed) {
    Surface& back = device.Target();
    if (screen.DcOut() || back.DcOut() || !screen.CopiesByTiles(back)) return false;
    const std::optional<uint32_t> fd = TileFadeFactor(device, colour);
    if (!fd) return false;

    std::atomic<int> copied{0}, faded{0};
    std::atomic<int64_t> copyNs{0}, fadeNs{0};
    const TileMap& tiles = back.Tiles();
    const auto doRow = [&](int r, std::vector<TileRun>& runs, FadeScratch& scratch) {
        // The copy plans first: it reads the back surface's flags before the
        // fade puts any out.
        const int toCopy = PlanCopyRow(screen, back, r, runs);
        const int toFade = PlanFadeRow(tiles, r, scratch);
        int64_t copyTime = 0, fadeTime = 0;
        // Each pixel row is copied and then faded while it is still in the
        // nearest cache.
        for (int y = tiles.Top(r), end = tiles.Bottom(r); toCopy > 0 && y < end; ++y) {
            if (timed && y % kTimedRowEvery == 0) {
                const int64_t start = Now();
                CopyRuns(screen, back, y, runs);
                const int64_t mid = Now();
                if (toFade > 0) FadeRuns(back, y, *fd, scratch);
                copyTime += mid - start;
                fadeTime += Now() - mid;
                continue;
            }
            CopyRuns(screen, back, y, runs);
            if (toFade > 0) FadeRuns(back, y, *fd, scratch);
        }
        FinishFadeRow(back.Tiles(), r, scratch);
        copied.fetch_add(toCopy, std::memory_order_relaxed);
        faded.fetch_add(toFade, std::memory_order_relaxed);
        if (timed) {
            copyNs.fetch_add(copyTime, std::memory_order_relaxed);
            fadeNs.fetch_add(fadeTime, std::memory_order_relaxed);
        }
    };
    const int rows = tiles.Rows();
    BandPool* bands = screen.Bands();
    if (bands && bands->Threads() > 1) {
        // On a screen large enough for several threads, as each pass alone:
        // each row of tiles a band.
        bands->Run(rows, [&](int r) {
            std::vector<TileRun> runs;
            FadeScratch scratch(device.SpanPath());
            doRow(r, runs, scratch);
            StreamFence();
        });
    } else {
        std::vector<TileRun> runs;
        FadeScratch scratch(device.SpanPath());
        for (int r = 0; r < rows; ++r) doRow(r, runs, scratch);
        StreamFence();
    }
    parts.copied = copied.load();
    parts.faded = faded.load();
    const int64_t total = copyNs.load() + fadeNs.load();
    parts.copyShare = total > 0 ? static_cast<double>(copyNs.load()) / static_cast<double>(total) : 0.5;
    return true;
}

}  // namespace orv
