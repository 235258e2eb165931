// Repainting the start screen: the whole screen against a small damaged
// region, at scale 2 and 3.
#include <benchmark/benchmark.h>

#include "bench/StartScreen.h"
#include "platform/views/Screen.h"

namespace {

void BM_FullRepaint(benchmark::State& state) {
    StartScreen screen("bench_repaint", static_cast<double>(state.range(0)));
    for (auto _ : state) {
        ui::Screen::mainScreen().displayAll();
        benchmark::DoNotOptimize(ui::Screen::mainScreen().surface());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = 375.0 * 667 * static_cast<double>(state.range(0) * state.range(0));
}

void BM_DamagedRegionRepaint(benchmark::State& state) {
    StartScreen screen("bench_repaint", static_cast<double>(state.range(0)));
    long pixels = 0;
    for (auto _ : state) {
        // A 20 x 20 point region just above the logo.
        screen.window().addDamage({100, 100, 20, 20});
        pixels = ui::Screen::mainScreen().displayIfNeeded();
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

BENCHMARK(BM_FullRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DamagedRegionRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
