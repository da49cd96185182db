#include "display/tiles.h"

#include <algorithm>
#include <cstring>

#include "display/surface.h"

namespace orv {

TileMap::TileMap(int width, int height)
    : m_width(width),
      m_height(height),
      m_columns((width + kSize - 1) >> kShift),
      m_rows((height + kSize - 1) >> kShift),
      m_lit(static_cast<size_t>(m_columns) * m_rows, 1),
      m_changed(static_cast<size_t>(m_columns) * m_rows, 1) {}

int TileMap::Right(int column) const { return std::min((column + 1) << kShift, m_width); }
int TileMap::Bottom(int row) const { return std::min((row + 1) << kShift, m_height); }

int TileMap::LitCount() const { return static_cast<int>(std::count(m_lit.begin(), m_lit.end(), uint8_t{1})); }

void TileMap::Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    if (x0 >= x1 || y0 >= y1) return;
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

void TileMap::ClearChanged() { std::fill(m_changed.begin(), m_changed.end(), uint8_t{0}); }

bool TileMap::AnyChanged() const { return std::find(m_changed.begin(), m_changed.end(), 1) != m_changed.end(); }

bool TileBlack(const Surface& surface, int column, int row) {
    const TileMap& tiles = surface.Tiles();
    const int x0 = tiles.Left(column), x1 = tiles.Right(column);
    for (int y = tiles.Top(row), end = tiles.Bottom(row); y < end; ++y) {
        const uint32_t* p = surface.Row(y);
        uint32_t any = 0;
        for (int x = x0; x < x1; ++x) any |= p[x];
        if (any != 0) return false;
    }
    return true;
}

int CopyLitTiles(Surface& to, const Surface& from) {
    TileMap& dest = to.Tiles();
    const TileMap& source = from.Tiles();
    int copied = 0;
    for (int r = 0; r < dest.Rows(); ++r) {
        // Runs of neighbouring tiles go in one copy per pixel row.
        for (int c = 0; c < dest.Columns();) {
            if (!source.Lit(c, r) && !dest.Lit(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            for (; c < dest.Columns() && (source.Lit(c, r) || dest.Lit(c, r)); ++c) {
                dest.SetLit(c, r, source.Lit(c, r));
                dest.SetChanged(c, r);
            }
            copied += c - first;
            const int x0 = dest.Left(first), x1 = dest.Right(c - 1);
            const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(x1 - x0);
            for (int y = dest.Top(r), end = dest.Bottom(r); y < end; ++y) std::memcpy(to.Row(y) + x0, from.Row(y) + x0, bytes);
        }
    }
    return copied;
}

int TilesToCopy(const Surface& to, const Surface& from) {
    const TileMap& dest = to.Tiles();
    const TileMap& source = from.Tiles();
    if (!to.TileSkipping() || !from.TileSkipping() || to.Width() != from.Width() || to.Height() != from.Height())
        return dest.Count();
    int n = 0;
    for (int r = 0; r < dest.Rows(); ++r)
        for (int c = 0; c < dest.Columns(); ++c) n += source.Lit(c, r) || dest.Lit(c, r);
    return n;
}

}  // namespace orv
