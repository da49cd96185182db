#include "display/tile_fade.h"

#include <emmintrin.h>

#include <vector>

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

// The device's blend rule for one untextured black polygon: the source adds
// floor(0 * m / 255) = 0 to every channel, and the old value is weighed by the
// destination factor, which the stage-0 alpha of the diffuse alpha decides.
uint32_t DestinationFactor(const RenderState& s, uint32_t colour) {
    if (!s.alphaBlend) return 0;
    const uint32_t diffuse = colour >> 24;
    const uint32_t first = s.alphaArg1 == D3DTA_TEXTURE ? 255 : diffuse;  // no texture reads as opaque
    const uint32_t alpha = s.alphaOp == D3DTOP_SELECTARG1 ? first
                           : s.alphaOp == D3DTOP_MODULATE ? first * diffuse / 255
                                                          : diffuse;
    switch (s.destBlend) {
        case D3DBLEND_ZERO:
            return 0;
        case D3DBLEND_SRCALPHA:
            return alpha;
        case D3DBLEND_INVSRCALPHA:
            return 255 - alpha;
        default:
            return 255;
    }
}

// floor(channel * fd / 255) for every channel of count pixels (the padding
// byte stays 0); returns the OR of the new pixels. floor(x / 255) is
// (x + 1 + (x >> 8)) >> 8 for every product x of two bytes.
uint32_t FadeRow(uint32_t* p, int count, __m128i fd) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const auto weigh = [&](__m128i v) {
        const __m128i x = _mm_mullo_epi16(v, fd);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    __m128i any = zero;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i out = _mm_packus_epi16(weigh(_mm_unpacklo_epi8(v, zero)), weigh(_mm_unpackhi_epi8(v, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
        any = _mm_or_si128(any, out);
    }
    any = _mm_or_si128(any, _mm_shuffle_epi32(any, 0x4E));
    any = _mm_or_si128(any, _mm_shuffle_epi32(any, 0xB1));
    uint32_t result = static_cast<uint32_t>(_mm_cvtsi128_si32(any));
    const uint32_t f = static_cast<uint32_t>(_mm_extract_epi16(fd, 0));
    for (; i < count; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) out |= ((p[i] >> shift & 0xFFu) * f / 255) << shift;
        p[i] = out;
        result |= out;
    }
    return result;
}

}  // namespace

int FadeLitTiles(Device& device, uint32_t colour) {
    Surface& target = device.Target();
    TileMap& tiles = target.Tiles();
    // A black untextured box cannot light a black pixel under any blend this
    // device offers; anything else, and any state the device would refuse, is
    // drawn as the box itself.
    if (!target.TileSkipping() || (colour & 0x00FFFFFFu) != 0 || device.Texture() != nullptr || !device.InScene() ||
        target.DcOut()) {
        DrawBox(device, 0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()), colour);
        return tiles.Count();
    }
    const __m128i fd = _mm_set1_epi16(static_cast<int16_t>(DestinationFactor(device.State(), colour)));
    int drawn = 0;
    std::vector<TileRun> runs;
    std::vector<uint32_t> light(static_cast<size_t>(tiles.Columns()));
    for (int r = 0; r < tiles.Rows(); ++r) {
        runs.clear();
        for (int c = 0; c < tiles.Columns();) {
            if (!tiles.Lit(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < tiles.Columns() && tiles.Lit(c, r)) light[c++] = 0;
            runs.push_back({first, c});  // in tiles here
            drawn += c - first;
        }
        // Row by row across the runs, so the memory is read in order.
        for (int y = tiles.Top(r), end = tiles.Bottom(r); !runs.empty() && y < end; ++y) {
            uint32_t* row = target.Row(y);
            for (const TileRun& run : runs)
                for (int c = run.x0; c < run.x1; ++c)
                    light[c] |= FadeRow(row + tiles.Left(c), tiles.Right(c) - tiles.Left(c), fd);
        }
        for (const TileRun& run : runs)
            for (int c = run.x0; c < run.x1; ++c) {
                tiles.SetChanged(c, r);
                if (light[c] == 0) tiles.SetLit(c, r, false);
            }
    }
    return drawn;
}

}  // namespace orv
