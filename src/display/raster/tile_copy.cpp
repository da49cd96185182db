/*
 * Copies one canvas onto another tile by tile, skipping tiles that are dark on both sides.
 * CopyLitTiles hands out rows of tiles as bands. In each band PlanCopyRow turns the lit flags into
 * runs and updates the destination's flags, CopyRuns then streams the pixels of those runs, and a
 * fence closes the band. TilesToCopy applies the same test but changes nothing.
 */
#include "display/raster/tile_copy.h"

#include <emmintrin.h>

#include <atomic>

#include "display/raster/band_pool.h"
#include "display/raster/pixel_copy.h"

namespace orv {

// ORs the tile's pixels together a row at a time and gives up at the first row with a non-zero
// one. On a surface 1000 wide the last tile spans x 992 to 999, too narrow for a 16-pixel step, so
// the scalar loop reads it all.
bool TileBlack(const Canvas& canvas, int column, int row) {
    const TileMap& tiles = canvas.Tiles();
    const int x0 = tiles.Left(column), x1 = tiles.Right(column);
    for (int y = tiles.Top(row), end = tiles.Bottom(row); y < end; ++y) {
        const uint32_t* p = canvas.Row(y);
        __m128i any = _mm_setzero_si128();
        int x = x0;
        for (; x + 16 <= x1; x += 16) {
            const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 4)));
            const __m128i b = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 8)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 12)));
            any = _mm_or_si128(any, _mm_or_si128(a, b));
        }
        uint32_t rest = 0;
        for (; x < x1; ++x) rest |= p[x];
        // The compare fills each zero lane with ones, so a mask of 0xFFFF means all four lanes are
        // zero.
        if (rest != 0 || _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) return false;
    }
    return true;
}

// With source tile 1 and destination tile 2 lit, the single run is {1, 3} and the result 2.
int PlanCopyRow(Canvas& to, const Canvas& from, int row, std::vector<TileRun>& runs) {
    TileMap& dest = to.Tiles();
    const TileMap& source = from.Tiles();
    runs.clear();
    int n = 0;
    for (int c = 0; c < dest.Columns();) {
        if (!source.Lit(c, row) && !dest.Lit(c, row)) {
            ++c;
            continue;
        }
        const int first = c;
        for (; c < dest.Columns() && (source.Lit(c, row) || dest.Lit(c, row)); ++c) {
            // A tile lit only in the destination is still copied, as black, and goes out here.
            // From then on only runs remembers that it needs copying.
            dest.SetLit(c, row, source.Lit(c, row));
            dest.SetChanged(c, row);
        }
        n += c - first;
        runs.push_back({first, c});
    }
    return n;
}

void CopyRuns(Canvas& to, const Canvas& from, int y, const std::vector<TileRun>& runs) {
    const TileMap& tiles = to.Tiles();
    for (const TileRun& run : runs) {
        const int x0 = tiles.Left(run.c0), x1 = tiles.Right(run.c1 - 1);
        StreamPixels(to.Row(y) + x0, from.Row(y) + x0, x1 - x0);
    }
}

namespace {

// One row of tiles of CopyLitTiles, with runs as room to work in.
int CopyLitTileRow(Canvas& to, const Canvas& from, int row, std::vector<TileRun>& runs) {
    const int n = PlanCopyRow(to, from, row, runs);
    // Row by row across the runs, so the memory is read in order.
    const TileMap& tiles = to.Tiles();
    for (int y = tiles.Top(row), end = tiles.Bottom(row); !runs.empty() && y < end; ++y) CopyRuns(to, from, y, runs);
    return n;
}

}  // namespace

int CopyLitTiles(Canvas& to, const Canvas& from) {
    // Each row of tiles is its own band; there are several threads only on a
    // screen large enough for them (see DrawThreadsFor).
    std::atomic<int> copied{0};
    to.Bands().RunWithRoom(to.Tiles().Rows(), std::vector<TileRun>{}, [&](int r, std::vector<TileRun>& runs) {
        // Relaxed order is enough for a plain sum. The fence belongs inside the band because it
        // orders only its own thread's stores.
        copied.fetch_add(CopyLitTileRow(to, from, r, runs), std::memory_order_relaxed);
        StreamFence();
    });
    return copied.load(std::memory_order_relaxed);
}

// Ask before copying: afterwards the destination's flags equal the source's, and tiles that were
// lit only in the destination drop out of the count.
int TilesToCopy(const Canvas& to, const Canvas& from) {
    const TileMap& dest = to.Tiles();
    const TileMap& source = from.Tiles();
    if (!to.CopiesByTiles(from)) return dest.Count();
    int n = 0;
    for (int r = 0; r < dest.Rows(); ++r)
        for (int c = 0; c < dest.Columns(); ++c) n += source.Lit(c, r) || dest.Lit(c, r);
    return n;
}

}  // namespace orv
