// Repainting the start screen: the whole screen against a small damaged
// region, at scale 2 and 3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchToolkit.h"
#include "platform/controllers/ViewController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace {

// The start screen from the shipped template, on a window filling a screen
// of the given scale; removed from the screen again when it goes.
class StartScreen {
public:
    explicit StartScreen(double scale) {
        setUpBenchToolkit("bench_repaint");
        ui::Screen::mainScreen().configure({375, 667}, scale);
        std::string error;
        auto board = ui::Storyboard::storyboardWithName("Main", error);
        if (!board) {
            std::fprintf(stderr, "bench_repaint: %s\n", error.c_str());
            std::exit(1);
        }
        window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->setRootViewController(board->instantiateInitialViewController());
        window_->makeKeyAndVisible();
        ui::Screen::mainScreen().displayAll();
        // Let layout settle so each measured frame does only its own work.
        while (ui::Screen::mainScreen().displayIfNeeded() > 0) {
        }
    }
    ~StartScreen() { ui::Screen::mainScreen().removeWindow(window_.get()); }

    ui::Window& window() { return *window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

void BM_FullRepaint(benchmark::State& state) {
    StartScreen screen(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        ui::Screen::mainScreen().displayAll();
        benchmark::DoNotOptimize(ui::Screen::mainScreen().surface());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = 375.0 * 667 * static_cast<double>(state.range(0) * state.range(0));
}

void BM_DamagedRegionRepaint(benchmark::State& state) {
    StartScreen screen(static_cast<double>(state.range(0)));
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
