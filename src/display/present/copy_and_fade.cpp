#include "display/present/copy_and_fade.h"

#include <atomic>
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

// Room for one row of tiles of both halves.
struct CopyAndFadeRoom {
    std::vector<TileRun> runs;
    FadeScratch fade;
};

// The tiles the rows of tiles touched, from every thread.
struct Touched {
    std::atomic<int> copied{0}, faded{0};
};

void CopyAndFadeRow(Surface& screen, Surface& back, int row, uint32_t fd, CopyAndFadeRoom& room, Touched& touched) {
    TileMap& tiles = back.Tiles();
    // The copy plans first: it reads the back surface's flags before the
    // fade puts any out.
    const int toCopy = PlanCopyRow(screen, back, row, room.runs);
    const int toFade = PlanFadeRow(tiles, row, room.fade);
    // Each pixel row is copied and then faded while it is still in the
    // nearest cache.
    for (int y = tiles.Top(row), end = tiles.Bottom(row); toCopy > 0 && y < end; ++y) {
        CopyRuns(screen, back, y, room.runs);
        if (toFade > 0) FadeRuns(back, y, fd, room.fade);
    }
    FinishFadeRow(tiles, row, room.fade);
    StreamFence();
    touched.copied.fetch_add(toCopy, std::memory_order_relaxed);
    touched.faded.fetch_add(toFade, std::memory_order_relaxed);
}

}  // namespace

bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts) {
    Surface& back = device.Target();
    if (screen.DcOut() || back.DcOut() || !screen.CopiesByTiles(back)) return false;
    const std::optional<uint32_t> fd = TileFadeFactor(device, colour);
    if (!fd) return false;

    // On a screen large enough for several threads, as each pass alone: each
    // row of tiles a band.
    Touched touched;
    const CopyAndFadeRoom blank{{}, FadeScratch(device.SpanPath())};
    screen.Bands().RunWithRoom(back.Tiles().Rows(), blank, [&](int r, CopyAndFadeRoom& room) {
        CopyAndFadeRow(screen, back, r, *fd, room, touched);
    });
    parts.copied = touched.copied.load();
    parts.faded = touched.faded.load();
    return true;
}

}  // namespace orv
