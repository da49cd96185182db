// Cost per call of Sin, Cos, SinCos and Atan beside the C library's, over
// arguments like the show's (angles in [0, 2 pi), the camera's and tails'
// degrees in radians, arctangent ratios from tiny to huge), and of the rarer
// paths: huge arguments (exact reduction) and the multi-precision path alone.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/exact_math.h"
#include "base/exact_math_internal.h"

namespace orv {
namespace {

// Arguments in each vector: 4096 doubles take 32 KiB, and one benchmark iteration goes through
// them once.
constexpr int kCount = 4096;

// The fixed seed gives Ours and Libc the same angles, and repeated runs of one build too.
std::vector<double> Angles() {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> u(0, 6.283185307179586);
    std::vector<double> v(kCount);
    for (double& x : v) x = u(rng);
    return v;
}

std::vector<double> Degrees() {
    std::vector<double> v(kCount);
    // Whole degrees from -360 to 359, over and over: i = 0 gives -360, i = 360 gives 0 and i = 720
    // starts again at -360. The zeros leave SinCos by its early return.
    for (int i = 0; i < kCount; ++i) v[i] = ((i % 720) - 360) * 3.14159 / 180;
    return v;
}

std::vector<double> Ratios() {
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> m(-1, 1);
    std::uniform_int_distribution<int> e(-20, 20);
    std::vector<double> v(kCount);
    // A uniform exponent spreads the ratios evenly over the scales, with either sign and
    // magnitudes up to 2^20, so Atan runs both its direct branch and the inverted one for |x| > 1.
    for (double& x : v) x = std::ldexp(m(rng), e(rng));
    return v;
}

std::vector<double> Huge() {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> m(1, 2);
    // The smallest argument is 2^21 = 2097152, past the 1.6e6 limit of Cody and Waite, so each one
    // takes ReduceHuge. The largest stays below 2^1001, so none is infinite.
    std::uniform_int_distribution<int> e(21, 1000);
    std::vector<double> v(kCount);
    for (double& x : v) x = std::ldexp(m(rng), e(rng));
    return v;
}

// F is a template parameter so that the lambda can be inlined, with no call through a pointer in
// the timing. Summing the results and handing the sum to DoNotOptimize keeps the compiler from
// dropping the calls.
template <class F>
void Run(benchmark::State& state, const std::vector<double>& args, F f) {
    for (auto _ : state) {
        double sum = 0;
        for (double x : args) sum += f(x);
        benchmark::DoNotOptimize(sum);
    }
    // Counts calls rather than passes: each iteration adds 4096 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

// Built before main runs, so making the arguments is never timed.
const std::vector<double> kAngles = Angles(), kDegrees = Degrees(), kRatios = Ratios(), kHuge = Huge();

void BM_SinOurs(benchmark::State& s) {
    Run(s, kAngles, [](double x) { return Sin(x); });
}
void BM_SinLibc(benchmark::State& s) {
    Run(s, kAngles, [](double x) { return std::sin(x); });
}
void BM_CosOurs(benchmark::State& s) {
    Run(s, kAngles, [](double x) { return Cos(x); });
}
void BM_CosLibc(benchmark::State& s) {
    Run(s, kAngles, [](double x) { return std::cos(x); });
}
void BM_SinCosOurs(benchmark::State& s) {
    Run(s, kAngles, [](double x) {
        const SinCosValue v = SinCos(x);
        // Adding the two results uses both, and costs the same one addition as in the Libc case.
        return v.sin + v.cos;
    });
}
void BM_SinCosLibc(benchmark::State& s) {
    Run(s, kAngles, [](double x) { return std::sin(x) + std::cos(x); });
}
void BM_SinCosDegreesOurs(benchmark::State& s) {
    Run(s, kDegrees, [](double x) {
        const SinCosValue v = SinCos(x);
        return v.sin + v.cos;
    });
}
void BM_SinCosDegreesLibc(benchmark::State& s) {
    Run(s, kDegrees, [](double x) { return std::sin(x) + std::cos(x); });
}
void BM_AtanOurs(benchmark::State& s) {
    Run(s, kRatios, [](double x) { return Atan(x); });
}
void BM_AtanLibc(benchmark::State& s) {
    Run(s, kRatios, [](double x) { return std::atan(x); });
}
void BM_SinHugeOurs(benchmark::State& s) {
    Run(s, kHuge, [](double x) { return Sin(x); });
}
void BM_SinHugeLibc(benchmark::State& s) {
    Run(s, kHuge, [](double x) { return std::sin(x); });
}
// What one argument costs when its result is too close to a midpoint for
// the fast path.
void BM_SinSlowPath(benchmark::State& s) {
    // Called directly, because ordinary angles fail the rounding test too rarely to time this path
    // through Sin.
    Run(s, kAngles, [](double x) { return exact_math::SinSlow(x); });
}
void BM_AtanSlowPath(benchmark::State& s) {
    Run(s, kRatios, [](double x) { return exact_math::AtanSlow(x); });
}

BENCHMARK(BM_SinOurs);
BENCHMARK(BM_SinLibc);
BENCHMARK(BM_CosOurs);
BENCHMARK(BM_CosLibc);
BENCHMARK(BM_SinCosOurs);
BENCHMARK(BM_SinCosLibc);
BENCHMARK(BM_SinCosDegreesOurs);
BENCHMARK(BM_SinCosDegreesLibc);
BENCHMARK(BM_AtanOurs);
BENCHMARK(BM_AtanLibc);
BENCHMARK(BM_SinHugeOurs);
BENCHMARK(BM_SinHugeLibc);
BENCHMARK(BM_SinSlowPath);
BENCHMARK(BM_AtanSlowPath);

}  // namespace
}  // namespace orv

BENCHMARK_MAIN();
