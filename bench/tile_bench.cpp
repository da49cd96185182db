// The frame's two full-screen passes, the copy to the screen and the
// afterimage fade, over the whole surface and over the lit tiles alone, at
// 1920 x 1080, 3840 x 2160 and 7680 x 4320; the whole copy also on several
// threads; and the two one after the other against the pass doing both.
// Arguments: size (0, 1, 2), then the share of lit tiles in percent or the
// threads. Times are wall clock; the CPU columns count every thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "display/api/colour.h"
#include "display/api/device.h"
#include "display/present/copy_and_fade.h"
#include "display/present/tile_fade.h"
#include "display/raster/band_pool.h"
#include "display/raster/tile_map.h"
#include "render/blend.h"
#include "render/box.h"

namespace orv {
namespace {

constexpr int kSizes[][2] = {{1920, 1080}, {3840, 2160}, {7680, 4320}};

// A back surface with light in the given share of its tiles, on the tile's
// last row so that the black check reads the whole tile, and a screen surface
// that last received the same picture.
struct Frame {
    Frame(int size, int litPercent) : back(kSizes[size][0], kSizes[size][1]), screen(back.Width(), back.Height()) {
        back.SetTileSkipping(litPercent >= 0);
        screen.SetTileSkipping(litPercent >= 0);
        std::mt19937 rng(7);
        TileMap& tiles = back.Tiles();
        for (int r = 0; r < tiles.Rows(); ++r)
            for (int c = 0; c < tiles.Columns(); ++c) {
                const bool lit = litPercent < 0 || static_cast<int>(rng() % 100) < litPercent;
                if (litPercent >= 0) tiles.SetLit(c, r, lit);
                if (!lit) continue;
                for (int x = tiles.Left(c); x < tiles.Right(c); x += 7) back.Row(tiles.Bottom(r) - 1)[x] = 0x806040;
            }
        screen.BltFast(0, 0, back, InRect(0, 0, back.Width(), back.Height()), 0);
    }
    Surface back, screen;
};

void Copy(benchmark::State& state, int litPercent, int threads) {
    Frame f(static_cast<int>(state.range(0)), litPercent);
    BandPool bands(threads);
    f.screen.SetBands(&bands);
    const Rect all = InRect(0, 0, f.back.Width(), f.back.Height());
    for (auto _ : state) {
        f.screen.BltFast(0, 0, f.back, all, 0);
        benchmark::ClobberMemory();
    }
}

void CopyWhole(benchmark::State& state) { Copy(state, -1, state.range(1) ? static_cast<int>(state.range(1)) : 1); }
BENCHMARK(CopyWhole)
    ->ArgsProduct({{0, 1, 2}, {1, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void CopyTiles(benchmark::State& state) { Copy(state, static_cast<int>(state.range(1)), 1); }
BENCHMARK(CopyTiles)->ArgsProduct({{0, 1, 2}, {34, 69}})->Unit(benchmark::kMillisecond);

// A fade that keeps every pixel (alpha 0) but does all the arithmetic, so the
// light stays for the next pass.
void Fade(benchmark::State& state, int litPercent) {
    Frame f(static_cast<int>(state.range(0)), litPercent);
    Device device(f.back);
    device.BeginScene();
    MIX_DRAW_MODE(device);
    device.SetTexture(0, nullptr);
    const uint32_t keep = CreateColorRGBA(0, 0, 0, 0);
    for (auto _ : state) {
        FadeLitTiles(device, keep);
        benchmark::ClobberMemory();
    }
    device.EndScene();
}

void FadeWhole(benchmark::State& state) { Fade(state, -1); }
BENCHMARK(FadeWhole)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void FadeTiles(benchmark::State& state) { Fade(state, static_cast<int>(state.range(1))); }
BENCHMARK(FadeTiles)->ArgsProduct({{0, 1, 2}, {34, 69}})->Unit(benchmark::kMillisecond);

// The copy and then the fade, as two passes and as the one pass that does
// both a pixel row at a time.
void CopyAndFade(benchmark::State& state, bool together) {
    Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Device device(f.back);
    device.BeginScene();
    MIX_DRAW_MODE(device);
    device.SetTexture(0, nullptr);
    const uint32_t keep = CreateColorRGBA(0, 0, 0, 0);
    const Rect all = InRect(0, 0, f.back.Width(), f.back.Height());
    for (auto _ : state) {
        CopyAndFadeParts parts;
        if (!together || !CopyAndFadeLitTiles(f.screen, device, keep, parts)) {
            f.screen.BltFast(0, 0, f.back, all, 0);
            FadeLitTiles(device, keep);
        }
        benchmark::ClobberMemory();
    }
    device.EndScene();
}

void CopyThenFadeTiles(benchmark::State& state) { CopyAndFade(state, false); }
BENCHMARK(CopyThenFadeTiles)->ArgsProduct({{0, 1, 2}, {34, 69}})->Unit(benchmark::kMillisecond);

void CopyAndFadeTiles(benchmark::State& state) { CopyAndFade(state, true); }
BENCHMARK(CopyAndFadeTiles)->ArgsProduct({{0, 1, 2}, {34, 69}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
