#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "particles/kinds.h"
#include "show/launch.h"
#include "show/main_loop.h"
#include "show/memory_settings.h"
#include "show/virtual_host.h"
#include "simulation/update.h"

namespace orv {
namespace {

// The show after a few thousand frames of frequent launches: a busy sky.
struct BusyShow {
    BusyShow() : host(64, 48), show(host, settings) {
        settings.WriteSettings({{"O1", "5"}});  // frequent launches
        LoadShow(show, 20240601, BlankTitlePicture());
        BeginShow(show);
        for (int frame = 0; frame < 3000; ++frame) RunFrame(show);
    }
    VirtualHost host;
    MemorySettings settings;
    ShowState show;
};

const BusyShow& Busy() {
    static const auto busy = std::make_unique<BusyShow>();
    return *busy;
}

// Every pass starts again from the same busy table and random state; only
// the pass itself is timed.
void RunPasses(benchmark::State& state, const ParticleTable& start, const Random& random, int16_t tails,
               int16_t bursts) {
    auto table = std::make_unique<ParticleTable>();
    int live = 0;
    for (auto _ : state) {
        *table = start;
        Random r = random;
        const auto begin = std::chrono::steady_clock::now();
        UpdateParticles(*table, r, tails, bursts);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(table->LiveCount);
        live = table->LiveCount;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.counters["live"] = live;
}

void BM_UpdateBusyTable(benchmark::State& state) {
    const ShowState& s = Busy().show;
    RunPasses(state, s.particles, s.random, s.ShowTails, s.ShowBursts);
}
BENCHMARK(BM_UpdateBusyTable)->UseManualTime();

// All 2048 rows live: the busy table with every free row made a fading spark.
void BM_UpdateFullTable(benchmark::State& state) {
    const ShowState& s = Busy().show;
    auto full = std::make_unique<ParticleTable>(s.particles);
    for (int i = 0; i < kUsableRows; ++i) {
        if (full->SlotUsed[i] == -1) continue;
        Particle& p = full->rows[i];
        p = Particle{};
        p.X = static_cast<int16_t>(i - 1000), p.Y = 800, p.VX = static_cast<int16_t>(i % 200 - 100), p.VY = 40;
        p.R = p.G = p.B = 100;
        p.Kind = kFadingSpark;
        p.Timer = 80;
        full->SlotUsed[i] = -1;
    }
    RunPasses(state, *full, s.random, s.ShowTails, s.ShowBursts);
}
BENCHMARK(BM_UpdateFullTable)->UseManualTime();

// The simulation going on: one launch check and one pass per iteration.
void BM_SimulationStep(benchmark::State& state) {
    const ShowState& s = Busy().show;
    auto table = std::make_unique<ParticleTable>(s.particles);
    LaunchSchedule launch = s.launch;
    Random random = s.random;
    for (auto _ : state) {
        LaunchCheck(launch, *table, random);
        UpdateParticles(*table, random, s.ShowTails, s.ShowBursts);
        benchmark::DoNotOptimize(table->LiveCount);
    }
    state.counters["live"] = table->LiveCount;
}
BENCHMARK(BM_SimulationStep);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
