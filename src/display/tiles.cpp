/*
 * Keeps a lit flag and a changed flag per tile of a surface, and uses the lit flags to copy one
 * surface to another without touching tiles that are black on both. Mark and MarkAll set both
 * flags. CopyLitTiles takes the rows of tiles in turn or spreads them over a band pool; for each
 * row PlanCopyRow picks the runs and brings the target's flags up to date, then CopyRuns moves the
 * pixels. TilesToCopy gives the count beforehand, so it has to be asked before the copy changes
 * the flags.
 */
#include "display/tiles.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "display/band_pool.h"
#include "display/pixel_copy.h"
#include "display/surface.h"

namespace orv {

// Rounds up, so a width of kSize + 1 gives two columns, the second one pixel wide. Every tile
// starts lit and changed, so nothing is skipped before its content is known. The vectors are sized
// from m_columns and m_rows, which must therefore be declared before them.
TileMap::TileMap(int width, int height)
    : m_width(width), m_height(height), m_columns((width + kSize - 1) >> kShift),
      m_rows((height + kSize - 1) >> kShift), m_lit(static_cast<size_t>(m_columns) * m_rows, 1),
      m_changed(static_cast<size_t>(m_columns) * m_rows, 1) {}

int TileMap::Right(int column) const { return std::min((column + 1) << kShift, m_width); }
int TileMap::Bottom(int row) const { return std::min((row + 1) << kShift, m_height); }

// Counts bytes equal to 1, so a lit flag must be stored as exactly 1, not just as non-zero.
int TileMap::LitCount() const { return static_cast<int>(std::count(m_lit.begin(), m_lit.end(), uint8_t{1})); }

// Takes a half-open rectangle in pixels, clipped in 64 bits before anything is narrowed to int, so
// a box far outside the surface is harmless.
void TileMap::Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    // An empty box must stop here: with x1 = 0 the last column would come out as -1.
    if (x0 >= x1 || y0 >= y1) return;
    // The last column is that of pixel x1 - 1: a box ending at x1 = kSize touches column 0 alone.
    const int c0 = static_cast<int>(x0 >> kShift), c1 = static_cast<int>((x1 - 1) >> kShift);
    const int r0 = static_cast<int>(y0 >> kShift), r1 = static_cast<int>((y1 - 1) >> kShift);
    for (int r = r0; r <= r1; ++r) {
        std::memset(&m_lit[Index(c0, r)], 1, static_cast<size_t>(c1 - c0 + 1));
        std::memset(&m_changed[Index(c0, r)], 1, static_cast<size_t>(c1 - c0 + 1));
    }
}

void TileMap::MarkAll() {
    std::fill(m_lit.begin(), m_lit.end(), uint8_t{1});
    std::fill(m_changed.begin(), m_changed.end(), uint8_t{1});
}

void TileMap::ClearChanged() const { std::fill(m_changed.begin(), m_changed.end(), uint8_t{0}); }

bool TileMap::AnyChanged() const { return std::find(m_changed.begin(), m_changed.end(), 1) != m_changed.end(); }

// ORs all 32 bits of each pixel, so a pixel with only its top byte set also counts as not black.
bool TileBlack(const Surface& surface, int column, int row) {
    const TileMap& tiles = surface.Tiles();
    const int x0 = tiles.Left(column), x1 = tiles.Right(column);
    for (int y = tiles.Top(row), end = tiles.Bottom(row); y < end; ++y) {
        const uint32_t* p = surface.Row(y);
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
        // Takes the up to 15 pixels left when the tile's width is no multiple of 16, as at a
        // clipped right edge.
        for (; x < x1; ++x) rest |= p[x];
        // The mask is 0xFFFF only when all four lanes are zero. Testing after each row lets a lit
        // tile end the scan early.
        if (rest != 0 || _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) return false;
    }
    return true;
}

// A tile lit only in the target is copied too, since its old picture must be overwritten with
// black. With source flags 0 1 0 0 and target flags 0 0 1 0, columns 1 and 2 form one run, the
// result is 2, and the target's flags become 0 1 0 0. The flags change before any pixel does, so
// the caller must then copy every run. Both maps need the same tile layout.
int PlanCopyRow(Surface& to, const Surface& from, int row, std::vector<TileRun>& runs) {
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
            dest.SetLit(c, row, source.Lit(c, row));
            dest.SetChanged(c, row);
        }
        n += c - first;
        runs.push_back({dest.Left(first), dest.Right(c - 1)});
    }
    return n;
}

bool StreamsCopy(const Surface& to) {
    // Up to 1920 x 1200 both surfaces and both pages of the screen stay in a
    // processor's last cache: the window system then reads the copy from
    // there, which under Xvfb halves what it spends reading a page. A larger
    // screen's copy would only push the back surface out of the cache.
    constexpr int64_t kCachedCopyPixels = 1920 * 1200;
    // Widened before multiplying so that the product cannot overflow int. 1920 x 1200 itself still
    // takes the cached path; 2560 x 1440 streams.
    return static_cast<int64_t>(to.Width()) * to.Height() > kCachedCopyPixels;
}

// Copies a single pixel row y; the callers issue StreamFence once their rows are done.
void CopyRuns(Surface& to, const Surface& from, int y, const std::vector<TileRun>& runs) {
    if (StreamsCopy(to)) {
        for (const TileRun& run : runs) StreamPixels(to.Row(y) + run.x0, from.Row(y) + run.x0, run.x1 - run.x0);
    } else {
        for (const TileRun& run : runs) CopyPixels(to.Row(y) + run.x0, from.Row(y) + run.x0, run.x1 - run.x0);
    }
}

namespace {

// One row of tiles of CopyLitTiles, with runs as room to work in.
int CopyLitTileRow(Surface& to, const Surface& from, int row, std::vector<TileRun>& runs) {
    const int n = PlanCopyRow(to, from, row, runs);
    // Row by row across the runs, so the memory is read in order.
    const TileMap& tiles = to.Tiles();
    for (int y = tiles.Top(row), end = tiles.Bottom(row); !runs.empty() && y < end; ++y) CopyRuns(to, from, y, runs);
    return n;
}

}  // namespace

int CopyLitTiles(Surface& to, const Surface& from) {
    BandPool* bands = to.Bands();
    if (bands && bands->Threads() > 1) {
        // Only on a screen large enough for several threads (see
        // DrawThreadsFor): each row of tiles is its own band.
        std::atomic<int> copied{0};
        // Each band touches only its own row of flags and pixels and has its own runs, so the sum
        // is all the threads share and relaxed order is enough. The lambda refers to locals, so
        // Run must finish every band before it returns.
        bands->Run(to.Tiles().Rows(), [&](int r) {
            std::vector<TileRun> runs;
            copied.fetch_add(CopyLitTileRow(to, from, r, runs), std::memory_order_relaxed);
            // Fenced inside the band, on the thread that did the writing.
            StreamFence();
        });
        return copied.load(std::memory_order_relaxed);
    }
    std::vector<TileRun> runs;
    int copied = 0;
    for (int r = 0; r < to.Tiles().Rows(); ++r) copied += CopyLitTileRow(to, from, r, runs);
    StreamFence();
    return copied;
}

int TilesToCopy(const Surface& to, const Surface& from) {
    const TileMap& dest = to.Tiles();
    const TileMap& source = from.Tiles();
    if (!to.CopiesByTiles(from)) return dest.Count();
    // The same test as in PlanCopyRow, but without changing a flag; the two must stay in step.
    int n = 0;
    for (int r = 0; r < dest.Rows(); ++r)
        for (int c = 0; c < dest.Columns(); ++c) n += source.Lit(c, r) || dest.Lit(c, r);
    return n;
}

}  // namespace orv
