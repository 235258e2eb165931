// The slide from the whiteboard to the finished-sketch screen and back, at
// scale 3, with ten lines of 100 to 10,000 points on the canvas: the time of
// a frame of the push and of the pop (the clock moved 1/60 s and the run
// loop turned: animations, layout, repaint), as the shipped screens slide (on
// whole device pixels) and by fractions of a pixel. Each case reports `vsPlainCairo`,
// its frame over plain Cairo stroking the same lines whole, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchToolkit.h"
#include "bench/PlainCairo.h"
#include "drawing/LineRenderer.h"
#include "drawing/WhiteboardViewController.h"
#include "model/Line.h"
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/RunLoop.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Animator.h"
#include "platform/views/ImageContext.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace {

constexpr ui::Size kScreenSize{375, 667};
constexpr double kScale = 3;
constexpr int kLines = 10;

// Ten lines of `pointsPerLine` points wandering across most of the canvas,
// the same curves whatever the count, as bench/BusyCanvas.h draws them.
std::vector<std::shared_ptr<const Line>> wanderingLines(int pointsPerLine) {
    std::vector<std::shared_ptr<const Line>> lines;
    for (int l = 0; l < kLines; ++l) {
        auto line = std::make_shared<Line>();
        line->width = 3 + 3 * (l % 3);
        for (int i = 0; i < pointsPerLine; ++i) {
            const double t = static_cast<double>(i) / pointsPerLine;
            line->points.push_back({187.5 + 160 * std::sin(t * 19 + l), 333 + 300 * std::cos(t * 7 + l * 0.5)});
        }
        lines.push_back(line);
    }
    return lines;
}

// The whiteboard from the shipped template at the bottom of a navigation
// stack on a screen of scale 3, its canvas holding `lines`, and the
// finished-sketch screen made from it as "Yep!" makes it.
class SlideScene {
public:
    explicit SlideScene(const std::vector<std::shared_ptr<const Line>>& lines, bool onDevicePixels) {
        setUpBenchToolkit("bench_slide_to_finished");
        ui::Screen::mainScreen().configure(kScreenSize, kScale);
        std::string error;
        board_ = ui::Storyboard::storyboardWithName("Main", error);
        auto& board = board_;
        if (!board) {
            std::fprintf(stderr, "bench_slide_to_finished: %s\n", error.c_str());
            std::exit(1);
        }
        auto whiteboard = std::dynamic_pointer_cast<WhiteboardViewController>(
            board->instantiateViewControllerWithIdentifier("whiteboard"));
        whiteboard->baseLines = lines;
        navigation_ = ui::NavigationController::create(whiteboard);
        navigation_->setSlidesOnDevicePixels(onDevicePixels);
        window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        finished_ = board->instantiateViewControllerWithIdentifier(WhiteboardViewController::kFinishedScene);
        ui::Screen::mainScreen().displayAll();
        settle();
    }
    ~SlideScene() { ui::Screen::mainScreen().removeWindow(window_.get()); }

    // Pushes the finished screen, or pops it, and adds the time of each frame
    // of the slide to `frameSeconds`.
    void slide(bool push, std::vector<double>& frameSeconds) {
        if (push)
            navigation_->pushViewController(finished_, true);
        else
            navigation_->popViewControllerAnimated(true);
        while (ui::Animator::shared().isAnimating()) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        settle();
    }

private:
    static void frame() {
        static_cast<ui::VirtualClock&>(ui::RunLoop::shared().clock()).advance(1.0 / 60);
        benchmark::DoNotOptimize(ui::RunLoop::shared().runOnce());
    }
    static void settle() {
        for (int i = 0; i < 600 && !ui::RunLoop::shared().isIdle(); ++i) frame();
    }

    // Held: a screen loads its views from its template.
    std::shared_ptr<ui::Storyboard> board_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> finished_;
};

// One iteration: the push to the finished screen and the pop back; its time
// is the mean time of their frames.
void slideBench(benchmark::State& state, bool onDevicePixels) {
    const auto lines = wanderingLines(static_cast<int>(state.range(0)));
    SlideScene scene(lines, onDevicePixels);
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        std::vector<double> seconds;
        scene.slide(true, seconds);
        scene.slide(false, seconds);
        double sum = 0;
        for (double s : seconds) sum += s;
        state.SetIterationTime(sum / static_cast<double>(seconds.size()));
        total += sum;
        frames += static_cast<long>(seconds.size());
    }
    if (frames > 0) state.counters["vsPlainCairo"] = total / frames * 1000 / plainCairoMilliseconds(lines, kScreenSize, kScale);
    state.counters["framesPerSlide"] = static_cast<double>(frames) / 2 / static_cast<double>(state.iterations());
}

void BM_SlideFrameByPixelFractions(benchmark::State& state) { slideBench(state, false); }
void BM_SlideFrameOnDevicePixels(benchmark::State& state) { slideBench(state, true); }

BENCHMARK(BM_SlideFrameByPixelFractions)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlideFrameOnDevicePixels)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
