#pragma once

#include <cstddef>
#include <cstdint>

#include "display/raster/band_pool.h"
#include "display/raster/tile_map.h"

namespace orv {

// What the software device draws on: width x height 32-bit XRGB pixels, row
// after row (the top byte of a pixel is padding: every pass writes it as 0
// and none reads it), with the tile map of what they hold and the threads
// that share large draws. Whoever owns the pixels derives from it.
class Canvas {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Row(int y) { return m_pixels + static_cast<size_t>(y) * m_width; }
    const uint32_t* Row(int y) const { return m_pixels + static_cast<size_t>(y) * m_width; }
    uint32_t* Pixels() { return m_pixels; }
    const uint32_t* Pixels() const { return m_pixels; }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

    // The threads that share large draws into this canvas and large copies
    // onto it; none: the caller's thread alone (BandPool::Serial).
    void SetBands(BandPool* bands) { m_bands = bands ? bands : &BandPool::Serial(); }
    BandPool& Bands() const { return *m_bands; }

    // With tile skipping on, the canvas keeps which of its tiles hold light
    // (every write lights the tiles under its bounds), and a copy of a whole
    // canvas onto another that keeps them too copies only the tiles where
    // either side holds light. Turning it on lights every tile. Off, nothing
    // is kept and every pass covers the whole canvas; the pixels are the
    // same either way.
    void SetTileSkipping(bool on);
    bool TileSkipping() const { return m_tileSkipping; }
    // Whether a copy of the whole of source onto this canvas goes by tiles:
    // both keep them and are of one size.
    bool CopiesByTiles(const Canvas& source) const {
        return m_tileSkipping && source.m_tileSkipping && &source != this && source.m_width == m_width &&
               source.m_height == m_height;
    }
    TileMap& Tiles() { return m_tiles; }
    const TileMap& Tiles() const { return m_tiles; }
    // Writers that reach the pixels directly report the box of what they
    // wrote, pixels x0..x1-1 by y0..y1-1.
    void NoteWritten(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        if (m_tileSkipping) m_tiles.Mark(x0, y0, x1, y1);
    }

protected:
    // The pixels are the owner's to set.
    Canvas(int width, int height) : m_width(width), m_height(height), m_tiles(width, height) {}
    Canvas(const Canvas&) = default;
    Canvas& operator=(const Canvas&) = default;
    Canvas(Canvas&&) noexcept = default;
    Canvas& operator=(Canvas&&) noexcept = default;
    ~Canvas() = default;

    int m_width;
    int m_height;
    uint32_t* m_pixels = nullptr;
    BandPool* m_bands = &BandPool::Serial();
    TileMap m_tiles;
    bool m_tileSkipping = false;
};

}  // namespace orv
