#include "display/tile_fade.h"

#include "display/device.h"
#include "display/tiles.h"

namespace orv {

namespace {

// The strip of four that the box drawing makes: top left, top right, bottom
// left, bottom right, all of one colour.
void DrawBox(Device& device, float left, float top, float right, float bottom, uint32_t colour) {
    TLVertex v[4];
    const float xs[4] = {left, right, left, right}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        v[i].sx = xs[i];
        v[i].sy = ys[i];
        v[i].color = colour;
        v[i].tu = i % 2 ? 1.0f : 0.0f;
        v[i].tv = i / 2 ? 1.0f : 0.0f;
    }
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
}

}  // namespace

int FadeLitTiles(Device& device, uint32_t colour) {
    Surface& target = device.Target();
    TileMap& tiles = target.Tiles();
    // Every blend this device offers takes a black pixel to black under a
    // black, untextured source: the source adds floor(0 * m / 255) = 0.
    if (!target.TileSkipping() || (colour & 0x00FFFFFFu) != 0 || device.Texture() != nullptr) {
        DrawBox(device, 0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()), colour);
        return tiles.Count();
    }
    int drawn = 0;
    for (int r = 0; r < tiles.Rows(); ++r) {
        for (int c = 0; c < tiles.Columns(); ++c) {
            if (!tiles.Lit(c, r)) continue;
            DrawBox(device, static_cast<float>(tiles.Left(c)), static_cast<float>(tiles.Top(r)),
                    static_cast<float>(tiles.Right(c)), static_cast<float>(tiles.Bottom(r)), colour);
            // Read back while the tile is still in the cache.
            if (TileBlack(target, c, r)) tiles.SetLit(c, r, false);
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace orv
