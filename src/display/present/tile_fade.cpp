#include "display/present/tile_fade.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <atomic>
#include <optional>
#include <vector>

#include "display/api/device.h"
#include "display/raster/band_pool.h"
#include "display/raster/tile_copy.h"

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

// floor(channel * fd / 255) for every channel of count pixels (the padding
// byte stays 0); returns the OR of the new pixels.
uint32_t FadeTail(uint32_t* p, int count, uint32_t fd) {
    uint32_t result = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) out |= ((p[i] >> shift & 0xFFu) * fd / 255) << shift;
        p[i] = out;
        result |= out;
    }
    return result;
}

#if defined(__SSE2__)
// The 16-bit factor for the vector fades: for fd < 255, floor(v * fd / 255)
// is the high half of v * (257 * fd + 1) for every byte v, one multiplication.
// fd = 255 keeps every pixel as it is, and is 0 here.
uint16_t FadeProduct(uint32_t fd) { return fd < 255 ? static_cast<uint16_t>(257 * fd + 1) : 0; }

uint32_t FadeRowSse2(uint32_t* p, int count, uint32_t fd) {
    const __m128i zero = _mm_setzero_si128(), product = _mm_set1_epi16(static_cast<int16_t>(FadeProduct(fd)));
    const bool keep = fd >= 255;
    __m128i any = zero;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i out = keep ? v
                                 : _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(v, zero), product),
                                                    _mm_mulhi_epu16(_mm_unpackhi_epi8(v, zero), product));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
        any = _mm_or_si128(any, out);
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF ? FadeTail(p + i, count - i, fd)
                                                                  : 1 | FadeTail(p + i, count - i, fd);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline uint32_t FadeRowAvx2(uint32_t* p, int count, uint32_t fd,
                                                                           __m256i product) {
    const __m256i zero = _mm256_setzero_si256();
    const bool keep = fd >= 255;
    __m256i any = zero;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        // The lane-wise unpack and pack undo each other's order.
        const __m256i out = keep ? v
                                 : _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(v, zero), product),
                                                       _mm256_mulhi_epu16(_mm256_unpackhi_epi8(v, zero), product));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), out);
        any = _mm256_or_si256(any, out);
    }
    uint32_t result = _mm256_testz_si256(any, any) ? 0 : 1;
    // The tail here too: calling the SSE2 code from here would pay for the
    // switch between the two register files on every row.
    for (; i < count; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) out |= ((p[i] >> shift & 0xFFu) * fd / 255) << shift;
        p[i] = out;
        result |= out;
    }
    return result;
}
#endif

// Pixel row y of the runs of lit tiles, a tile at a time, each tile's light
// collected; the whole row in one function, the tile loop with it.
using FadeRunsRow = void (*)(uint32_t* pixels, const TileMap& tiles, uint32_t fd, FadeScratch& scratch);

void FadeRunsReference(uint32_t* pixels, const TileMap& tiles, uint32_t fd, FadeScratch& scratch) {
    for (const TileRun& run : scratch.runs)
        for (int c = run.c0; c < run.c1; ++c)
            scratch.light[c] |= FadeTail(pixels + tiles.Left(c), tiles.Right(c) - tiles.Left(c), fd);
}

#if defined(__SSE2__)
void FadeRunsSse2(uint32_t* pixels, const TileMap& tiles, uint32_t fd, FadeScratch& scratch) {
    for (const TileRun& run : scratch.runs)
        for (int c = run.c0; c < run.c1; ++c)
            scratch.light[c] |= FadeRowSse2(pixels + tiles.Left(c), tiles.Right(c) - tiles.Left(c), fd);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void FadeRunsAvx2(uint32_t* pixels, const TileMap& tiles, uint32_t fd,
                                                  FadeScratch& scratch) {
    const __m256i product = _mm256_set1_epi16(static_cast<int16_t>(FadeProduct(fd)));
    for (const TileRun& run : scratch.runs)
        for (int c = run.c0; c < run.c1; ++c)
            scratch.light[c] |= FadeRowAvx2(pixels + tiles.Left(c), tiles.Right(c) - tiles.Left(c), fd, product);
}
#endif

// Short pieces of many rows defeat the processor's own read-ahead, which
// follows one row at a time: ask for the rows a few ahead.
constexpr int kPrefetchRows = 4;

}  // namespace

std::optional<uint32_t> TileFadeFactor(Device& device, uint32_t colour) {
    const Surface& target = device.Target();
    // A black untextured box cannot light a black pixel under any blend this
    // device offers; anything else, and any state the device would refuse, is
    // drawn as the box itself.
    if (!target.TileSkipping() || (colour & 0x00FFFFFFu) != 0 || device.Texture() != nullptr || !device.InScene() ||
        target.DcOut())
        return std::nullopt;
    // The source adds floor(0 * m / 255) = 0 to every channel; the old value
    // is weighed by the destination factor.
    return device.Blend().DestinationFactor(colour >> 24);
}

int PlanFadeRow(const TileMap& tiles, int row, FadeScratch& scratch) {
    std::vector<TileRun>& runs = scratch.runs;
    scratch.light.resize(static_cast<size_t>(tiles.Columns()));
    runs.clear();
    int n = 0;
    for (int c = 0; c < tiles.Columns();) {
        if (!tiles.Lit(c, row)) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < tiles.Columns() && tiles.Lit(c, row)) scratch.light[c++] = 0;
        runs.push_back({first, c});
        n += c - first;
    }
    return n;
}

void FadeRuns(Surface& target, int y, uint32_t fd, FadeScratch& scratch) {
    const TileMap& tiles = target.Tiles();
#if defined(__x86_64__)
    const FadeRunsRow fadeRuns = scratch.path == RasterPath::Avx2   ? &FadeRunsAvx2
                                 : scratch.path == RasterPath::Sse2 ? &FadeRunsSse2
                                                                    : &FadeRunsReference;
#elif defined(__SSE2__)
    const FadeRunsRow fadeRuns = scratch.path != RasterPath::Reference ? &FadeRunsSse2 : &FadeRunsReference;
#else
    const FadeRunsRow fadeRuns = &FadeRunsReference;
#endif
    // Here and not in a function of its own: the compiler takes a function
    // that only prefetches for one without effect, and drops its calls.
    if (const int ahead = y + kPrefetchRows; ahead < target.Height()) {
        const char* row = reinterpret_cast<const char*>(target.Row(ahead));
        for (const TileRun& run : scratch.runs)
            for (int x = tiles.Left(run.c0) * 4, end = tiles.Right(run.c1 - 1) * 4; x < end; x += 64)
                __builtin_prefetch(row + x, 0, 3);
    }
    fadeRuns(target.Row(y), tiles, fd, scratch);
}

void FinishFadeRow(TileMap& tiles, int row, const FadeScratch& scratch) {
    for (const TileRun& run : scratch.runs)
        for (int c = run.c0; c < run.c1; ++c) {
            tiles.SetChanged(c, row);
            if (scratch.light[c] == 0) tiles.SetLit(c, row, false);
        }
}

namespace {

// One row of tiles of FadeLitTiles.
int FadeLitTileRow(Surface& target, int row, uint32_t fd, FadeScratch& scratch) {
    TileMap& tiles = target.Tiles();
    const int n = PlanFadeRow(tiles, row, scratch);
    // Row by row across the runs, so the memory is read in order.
    for (int y = tiles.Top(row), end = tiles.Bottom(row); n > 0 && y < end; ++y) FadeRuns(target, y, fd, scratch);
    FinishFadeRow(tiles, row, scratch);
    return n;
}

}  // namespace

int FadeLitTilesHere(Surface& target, uint32_t fd, FadeScratch& scratch) {
    int drawn = 0;
    for (int r = 0, rows = target.Tiles().Rows(); r < rows; ++r) drawn += FadeLitTileRow(target, r, fd, scratch);
    return drawn;
}

int FadeLitTiles(Device& device, uint32_t colour) {
    // The fade goes over the draws it follows.
    if (device.HoldsBatch()) device.EndBatch();
    Surface& target = device.Target();
    const std::optional<uint32_t> fd = TileFadeFactor(device, colour);
    if (!fd) {
        DrawBox(device, 0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()), colour);
        return target.Tiles().Count();
    }
    // As the copy: each row of tiles a band.
    std::atomic<int> drawn{0};
    target.Bands().RunWithRoom(target.Tiles().Rows(), FadeScratch(device.SpanPath()), [&](int r, FadeScratch& scratch) {
        drawn.fetch_add(FadeLitTileRow(target, r, *fd, scratch), std::memory_order_relaxed);
    });
    return drawn.load(std::memory_order_relaxed);
}

}  // namespace orv
