/*
 * Keeps the lit and changed flags as one byte per tile, row after row. Marking sets both, but they
 * are cleared separately, so a tile can stay lit after its change has been taken.
 */
#include "display/raster/tile_map.h"

#include <algorithm>
#include <cstring>

namespace orv {

// Sizes round up: a height of 1080 gives 34 rows, the last 24 pixels high. Every tile starts lit
// and changed, so nothing is skipped before its pixels are known.
TileMap::TileMap(int width, int height)
    : m_width(width), m_height(height), m_columns((width + kSize - 1) >> kShift),
      m_rows((height + kSize - 1) >> kShift), m_lit(static_cast<size_t>(m_columns) * m_rows, 1),
      m_changed(static_cast<size_t>(m_columns) * m_rows, 1) {}

int TileMap::LitCount() const { return static_cast<int>(std::count(m_lit.begin(), m_lit.end(), uint8_t{1})); }

void TileMap::Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    if (x0 >= x1 || y0 >= y1) return;
    // Clipping came first, so the narrowing to int cannot overflow. Using x1 - 1 keeps an end of
    // 32 in column 0, while 33 reaches column 1.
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

}  // namespace orv
