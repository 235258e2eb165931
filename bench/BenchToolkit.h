#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ApplicationClasses.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/ToolkitClasses.h"

// Sets the toolkit up as the application does, once: the shipped resources
// and fonts, every class, and a virtual clock. `program` names the bench in
// messages.
inline void setUpBenchToolkit(const char* program) {
    static bool done = false;
    if (done) return;
    done = true;
    ui::Bundle::mainBundle().setRoot(TENLINES_RESOURCES);
    for (const auto& problem :
         ui::FontRegistry::shared().registerFontsIn(std::filesystem::path(TENLINES_RESOURCES) / "fonts"))
        std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    ui::registerToolkitClasses();
    registerApplicationClasses();
    ui::RunLoop::shared().setClock(std::make_shared<ui::VirtualClock>());
}

// Wall-clock seconds one call of `work` takes on average, over `calls` calls
// after one to warm up: the reference a bench measures in its own run and
// reports its time against.
inline double secondsPerCall(const std::function<void()>& work, int calls = 40) {
    work();
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / calls;
}

// Runs `work` once an iteration; returns the wall-clock seconds an iteration
// took, measured as the reference is.
inline double secondsPerIteration(benchmark::State& state, const std::function<void()>& work) {
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return seconds / static_cast<double>(state.iterations());
}
