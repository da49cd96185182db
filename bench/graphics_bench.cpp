// The full-screen passes and sprite loads of one show frame at 1920 x 1080,
// with a plain copy of the same surface as the yardstick. Each case runs on the
// best path the processor offers (/0, AVX2 where it has it), on the reference
// loops (/1) and on the SSE2 loops of the x86-64 baseline (/2); its label
// names the loops that ran.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/api/colour.h"
#include "display/api/device.h"
#include "display/assets/textures.h"
#include "render/blend.h"
#include "render/box.h"

namespace orv {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Scene {
    Scene() {
        std::mt19937 rng(1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) back.Row(y)[x] = rng() & 0x00FFFFFF;
        BuildGlowTexture(glow);
    }
    Surface back{kWidth, kHeight};
    Surface glow{128, 128};
    Device device{back};
    std::array<TLVertex, 4> quad{};
};

Scene& TheScene(benchmark::State& state) {
    static Scene scene;
    const RasterPath paths[] = {BestRasterPath(), RasterPath::Reference, RasterPath::Sse2};
    scene.device.SetRasterPath(paths[state.range(0)]);
    state.SetLabel(RasterPathName(scene.device.SpanPath()));
    return scene;
}

// The sprite of EasyDraw: a diamond of half-diagonal d about (x, y), the
// texture square laid on it turned by 45 degrees.
void Diamond(Scene& s, float x, float y, float d, uint32_t colour) {
    CreateD3DTLVertex(x, y - d, 0, 1, colour, 0, 0, 1, s.quad[0]);
    CreateD3DTLVertex(x + d, y, 0, 1, colour, 0, 0, 0, s.quad[1]);
    CreateD3DTLVertex(x - d, y, 0, 1, colour, 0, 1, 1, s.quad[2]);
    CreateD3DTLVertex(x, y + d, 0, 1, colour, 0, 1, 0, s.quad[3]);
    s.device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, s.quad.data(), 4, 0);
}

void FrameCopy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t{kWidth} * kHeight, 0x123456), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMillisecond);

// The same copy with both buffers out of the caches: each pass takes the next
// of eight buffer pairs, 130 MB in all, four times the largest cache here.
// The copy above keeps its 16 MB in the last-level cache.
void FrameCopyFromMemory(benchmark::State& state) {
    constexpr size_t kPairs = 8, kPixels = size_t{kWidth} * kHeight;
    std::vector<uint32_t> buffers(2 * kPairs * kPixels, 0x123456);
    size_t pair = 0;
    for (auto _ : state) {
        uint32_t* from = buffers.data() + 2 * pair * kPixels;
        std::memcpy(from + kPixels, from, kPixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(from);
        benchmark::ClobberMemory();
        pair = (pair + 1) % kPairs;
    }
}
BENCHMARK(FrameCopyFromMemory)->Unit(benchmark::kMillisecond);

void Fade(benchmark::State& state) {
    Scene& s = TheScene(state);
    const uint32_t fade = CreateColorRGBA(0, 0, 0, 0.375f);
    s.device.BeginScene();
    MIX_DRAW_MODE(s.device);
    s.device.SetTexture(0, nullptr);
    for (auto _ : state) DRAW_BOX(s.device, s.quad, 0, 0, kWidth, kHeight, fade);
    s.device.EndScene();
}
BENCHMARK(Fade)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void AdditiveBox(benchmark::State& state) {
    Scene& s = TheScene(state);
    s.device.BeginScene();
    ADD_DRAW_MODE(s.device);
    s.device.SetTexture(0, nullptr);
    for (auto _ : state) DRAW_BOX(s.device, s.quad, 0, 0, kWidth, kHeight, 0x80100804);
    s.device.EndScene();
}
BENCHMARK(AdditiveBox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A burst's flash close to the camera: one glow diamond over the whole screen.
void FlashDiamond(benchmark::State& state) {
    Scene& s = TheScene(state);
    s.device.BeginScene();
    ADD_DRAW_MODE(s.device);
    s.device.SetTexture(0, &s.glow);
    const uint32_t colour = CreateColorRGBA(1.0f, 0.8f, 0.5f, 0.05f);
    for (auto _ : state) Diamond(s, kWidth / 2.0f, kHeight / 2.0f, 3356, colour);
    s.device.SetTexture(0, nullptr);
    s.device.EndScene();
}
BENCHMARK(FlashDiamond)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// 4000 glowing sparks of half-diagonal 12 and random colours, their centres
// spread over the region (x, y, width, height).
void Sparks(benchmark::State& state, float x, float y, float width, float height) {
    Scene& s = TheScene(state);
    struct Spark {
        float x, y;
        uint32_t colour;
    };
    std::vector<Spark> sparks(4000);
    std::mt19937 rng(2);
    for (Spark& p : sparks) {
        p.x = x + std::uniform_real_distribution<float>(0, width)(rng);
        p.y = y + std::uniform_real_distribution<float>(0, height)(rng);
        p.colour = CreateColorRGBA(
            std::uniform_real_distribution<float>(0.3f, 1)(rng), std::uniform_real_distribution<float>(0.3f, 1)(rng),
            std::uniform_real_distribution<float>(0.3f, 1)(rng), std::uniform_real_distribution<float>(0.1f, 1)(rng));
    }
    s.device.BeginScene();
    ADD_DRAW_MODE(s.device);
    s.device.SetTexture(0, &s.glow);
    for (auto _ : state)
        for (const Spark& p : sparks) Diamond(s, p.x, p.y, 12, p.colour);
    s.device.SetTexture(0, nullptr);
    s.device.EndScene();
    state.counters["quads/s"] = benchmark::Counter(4000.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// A busy sky: the sparks spread over the screen.
void SmallDiamonds(benchmark::State& state) { Sparks(state, 0, 0, kWidth, kHeight); }
BENCHMARK(SmallDiamonds)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same sparks crowded into one 64-pixel square: the target stays in the
// cache, which leaves the cost of the pixel loops and the setup alone.
void SmallDiamondsInCache(benchmark::State& state) { Sparks(state, 100, 100, 64, 64); }
BENCHMARK(SmallDiamondsInCache)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
