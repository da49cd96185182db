#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orv {

// Which 32 x 32 tiles of a surface may hold light. A tile that is not lit is
// all black (every pixel 0); a lit one may or may not be. Every write to the
// surface lights the tiles under its bounds, and only a pass that has looked
// at a tile's pixels puts it out again, so the full-screen passes can leave
// the dark tiles alone and still make the very same picture.
//
// A second set of flags, "changed", collects the tiles written since the
// present last took them: the part of the screen that needs sending.
class TileMap {
public:
    // 32 rather than 64: at 1080p a sixth fewer pixels to fade, copy and send
    // for a show's light; smaller tiles make shorter runs that cost more.
    static constexpr int kShift = 5;
    static constexpr int kSize = 1 << kShift;

    TileMap(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int Count() const { return m_columns * m_rows; }

    bool Lit(int column, int row) const { return m_lit[Index(column, row)] != 0; }
    void SetLit(int column, int row, bool lit) { m_lit[Index(column, row)] = lit ? 1 : 0; }
    int LitCount() const;

    // Lights and marks changed every tile that the pixels x0..x1-1, y0..y1-1
    // touch; the box is clipped to the surface first, and an empty one marks
    // nothing.
    void Mark(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void MarkAll();

    bool Changed(int column, int row) const { return m_changed[Index(column, row)] != 0; }
    void SetChanged(int column, int row) { m_changed[Index(column, row)] = 1; }
    // The present that took them clears them.
    void ClearChanged();
    bool AnyChanged() const;

    // The pixels of a tile, clipped to the surface (edge tiles are smaller).
    int Left(int column) const { return column << kShift; }
    int Top(int row) const { return row << kShift; }
    int Right(int column) const { return std::min((column + 1) << kShift, m_width); }
    int Bottom(int row) const { return std::min((row + 1) << kShift, m_height); }

private:
    int Index(int column, int row) const { return row * m_columns + column; }

    int m_width, m_height;
    int m_columns, m_rows;
    std::vector<uint8_t> m_lit;
    std::vector<uint8_t> m_changed;
};

}  // namespace orv
