// Starting the program: the built `tenlines --headless --scale 2` with a
// script that takes one screenshot of the start screen, from spawn to exit,
// many times; the median against one full repaint of the same screen,
// measured here in the same run. pendingLogin:0 starts without an account;
// pendingLogin:1 with an account whose server accepts the connection and never
// answers, so the login stays pending on the worker throughout.
//
// Its largest part, encoding that screenshot, is measured here too:
// fromBackingStore:0 as the screenshot command wrote it before (a copy of the
// screen, Cairo's writer), fromBackingStore:1 as it writes it now (encodePng
// from the backing store), against the same full repaint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/StartScreen.h"
#include "platform/graphics/CairoImage.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PngEncoder.h"
#include "platform/views/Screen.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/SilentListener.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median of 50 full repaints of the start screen at scale 2, in seconds.
double fullRepaintSeconds() {
    static const double seconds = [] {
        StartScreen screen("bench_startup", 2);
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            const auto start = Clock::now();
            ui::Screen::mainScreen().displayAll();
            times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        return median(times);
    }();
    return seconds;
}

void BM_StartToScreenshot(benchmark::State& state) {
    const double repaint = fullRepaintSeconds();
    const bool withLogin = state.range(0) == 1;
    test::ScratchDirectory scratch;
    const auto script = scratch.write("first.script", "screenshot start\n");
    const auto out = scratch.path() / "out";
    // A home of its own, so no settings of the machine's user take part.
    const auto home = scratch.path() / "home";
    std::filesystem::create_directories(home);
    test::SilentListener server;
    std::map<std::string, std::string> environment{{"HOME", home.string()},
                                                   {"XDG_CONFIG_HOME", home.string()},
                                                   {"TENLINES_SERVER", ""},
                                                   {"TENLINES_USERNAME", ""},
                                                   {"TENLINES_PASSWORD", ""}};
    if (withLogin) {
        environment["TENLINES_SERVER"] = server.address("http");
        environment["TENLINES_USERNAME"] = "ann";
        environment["TENLINES_PASSWORD"] = "secret";
    }
    const std::vector<std::string> arguments{"--headless", "--script", script.string(), "--out",
                                             out.string(), "--scale",  "2"};
    std::vector<double> times;
    for (auto _ : state) {
        std::filesystem::remove_all(out);
        const auto start = Clock::now();
        test::ChildProcess child(TENLINES_BINARY, arguments, "", environment);
        const auto status = child.wait(std::chrono::seconds(30));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (status != 0 || !std::filesystem::exists(out / "start.png")) {
            state.SkipWithError(("tenlines failed: " + child.err()).c_str());
            return;
        }
    }
    const double middle = median(times);
    state.counters["median_ms"] = middle * 1e3;
    state.counters["full_repaint_ms"] = repaint * 1e3;
    state.counters["vsFullRepaint"] = middle / repaint;
}

void BM_StartScreenPng(benchmark::State& state) {
    const double repaint = fullRepaintSeconds();
    StartScreen screen("bench_startup", 2);
    const ui::PngPixels pixels = ui::pngPixelsOfSurface(ui::Screen::mainScreen().surface());
    std::size_t bytes = 0;
    const double each = secondsPerIteration(state, [&] {
        bytes = state.range(0) == 0 ? ui::Screen::mainScreen().snapshot()->pngData().size() : ui::encodePng(pixels).size();
        benchmark::DoNotOptimize(bytes);
    });
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["vsFullRepaint"] = each / repaint;
}

BENCHMARK(BM_StartScreenPng)->ArgName("fromBackingStore")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_StartToScreenshot)
    ->ArgName("pendingLogin")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
