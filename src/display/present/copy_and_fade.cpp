#include "display/present/copy_and_fade.h"

#include <atomic>
#include <optional>
#include <vector>

#include "base/monotonic_ns.h"
#include "display/api/device.h"
#include "display/api/surface.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "display/raster/pixel_copy.h"
#include "display/raster/tile_copy.h"

namespace orv {

namespace {

// One row of tiles of both halves: the copy plans first, as it reads the
// back surface's flags before the fade puts any out; then each pixel row is
// copied and faded while it is still in the nearest cache.
void CopyAndFadeRow(Surface& screen, Surface& back, int row, uint32_t fd, std::vector<TileRun>& runs,
                    FadeScratch& fade, std::atomic<int>& copied, std::atomic<int>& faded) {
    TileMap& tiles = back.Tiles();
    const int toCopy = PlanCopyRow(screen, back, row, runs);
    const int toFade = PlanFadeRow(tiles, row, fade);
    for (int y = tiles.Top(row), end = tiles.Bottom(row); toCopy > 0 && y < end; ++y) {
        CopyRuns(screen, back, y, runs);
        if (toFade > 0) FadeRuns(back, y, fd, fade);
    }
    FinishFadeRow(tiles, row, fade);
    StreamFence();
    copied.fetch_add(toCopy, std::memory_order_relaxed);
    faded.fetch_add(toFade, std::memory_order_relaxed);
}

}  // namespace

bool CopyAndFadeLitTiles(Surface& screen, Device& device, uint32_t colour, CopyAndFadeParts& parts) {
    CopyAndFadeRun run;
    if (!run.Start(screen, device, colour)) return false;
    parts = run.Finish().parts;
    return true;
}

bool CopyAndFadeRun::Start(Surface& screen, Device& device, uint32_t colour, std::function<void()> afterHeld) {
    Finish();
    Surface& back = device.Target();
    const std::optional<uint32_t> fd = TileFadeFactor(device, colour);
    if (screen.DcOut() || back.DcOut() || !screen.CopiesByTiles(back) || !fd) {
        if (device.HoldsBatch()) {
            device.EndBatch();
            if (afterHeld) afterHeld();
        }
        return false;
    }
    m_screen = &screen;
    m_back = &back;
    m_fd = *fd;
    m_copied.store(0, std::memory_order_relaxed);
    m_faded.store(0, std::memory_order_relaxed);
    m_startNs = m_drawnNs = m_endNs = MonotonicNs();
    m_rowsLeft.store(back.Tiles().Rows(), std::memory_order_relaxed);
    BandPool& pool = screen.Bands();
    m_held = device.HoldsBatch() ? &device : nullptr;
    m_afterHeld = m_held ? std::move(afterHeld) : nullptr;
    const auto threads = static_cast<size_t>(m_held ? pool.MaxThreads() : pool.Threads());
    if (m_rooms.size() < threads) m_rooms.resize(threads);
    for (size_t i = 0; i < threads; ++i) m_rooms[i].fade.path = device.SpanPath();
    // Each row of tiles a band, as each pass alone. A pool of one thread may
    // serve other callers at once: Finish runs the rows itself (a batch is
    // held only where the target has other threads).
    m_onPool = pool.MaxThreads() > 1 && (m_held || pool.Threads() > 1);
    if (m_onPool && m_held) {
        pool.StartAside(m_whole);
    } else if (m_onPool) {
        pool.Start(back.Tiles().Rows(), m_rows);
    }
    return true;
}

void CopyAndFadeRun::RunWhole(int thread) {
    if (m_held) {
        m_held->DrawHeldBatch();
        if (m_afterHeld) m_afterHeld();
        m_drawnNs = MonotonicNs();
    }
    for (int r = 0, rows = m_back->Tiles().Rows(); r < rows; ++r) DoRow(r, thread);
}

void CopyAndFadeRun::DoRow(int row, int thread) {
    Room& room = m_rooms[static_cast<size_t>(thread)];
    CopyAndFadeRow(*m_screen, *m_back, row, m_fd, room.runs, room.fade, m_copied, m_faded);
    // The last row done ends the pass; Finish reads its time after the join.
    if (m_rowsLeft.fetch_sub(1, std::memory_order_relaxed) == 1) m_endNs = MonotonicNs();
}

CopyAndFadeRun::Result CopyAndFadeRun::Finish() { return End(true); }

CopyAndFadeRun::Result CopyAndFadeRun::Await() { return End(false); }

CopyAndFadeRun::Result CopyAndFadeRun::End(bool help) {
    if (!m_screen) return {};
    if (m_onPool) {
        BandPool& pool = m_screen->Bands();
        help ? pool.Join() : pool.Wait();
    } else {
        m_startNs = m_drawnNs = m_endNs = MonotonicNs();
        RunWhole(0);
    }
    m_screen = m_back = nullptr;
    m_held = nullptr;
    m_afterHeld = nullptr;
    return {{m_copied.load(std::memory_order_relaxed), m_faded.load(std::memory_order_relaxed)},
            m_endNs - m_drawnNs, m_drawnNs - m_startNs};
}

}  // namespace orv
