// One finger move on a busy whiteboard (10 lines of 1000 points) at scale 3:
// the event, its damage and the repaint, against repainting the whole canvas.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "drawing/WhiteboardView.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"

namespace {

constexpr ui::Size kScreenSize{375, 667};

struct BusyCanvas {
    BusyCanvas() {
        ui::Screen::mainScreen().configure(kScreenSize, 3);
        window = ui::Window::create({{0, 0}, kScreenSize});
        ui::Screen::mainScreen().addWindow(window);
        canvas = std::make_shared<WhiteboardView>(window->bounds());
        canvas->setBackgroundColor(ui::Color::whiteColor());
        window->addSubview(canvas);
        // Ten wandering lines, each crossing most of the canvas.
        for (int line = 0; line < 10; ++line) {
            canvas->setCurrentLineWidth(3 + 3 * (line % 3));
            for (int i = 0; i < 1000; ++i) {
                const double t = i / 1000.0;
                const ui::Point p{187.5 + 160 * std::sin(t * 19 + line), 333 + 300 * std::cos(t * 7 + line * 0.5)};
                window->sendTouch(i == 0 ? ui::TouchPhase::Began : ui::TouchPhase::Moved, p, time += 0.001);
            }
            window->sendTouch(ui::TouchPhase::Ended, {0, 0}, time += 0.001);
        }
        ui::Screen::mainScreen().displayAll();
    }
    ~BusyCanvas() { ui::Screen::mainScreen().removeWindow(window.get()); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WhiteboardView> canvas;
    double time = 0;
};

void BM_TouchMove(benchmark::State& state) {
    BusyCanvas busy;
    busy.window->sendTouch(ui::TouchPhase::Began, {100, 100}, busy.time += 0.001);
    ui::Screen::mainScreen().displayIfNeeded();
    int step = 0;
    for (auto _ : state) {
        // A finger wandering in a small circle, 2 points a move.
        ++step;
        const ui::Point p{150 + 40 * std::cos(step * 0.05), 300 + 40 * std::sin(step * 0.05)};
        busy.window->sendTouch(ui::TouchPhase::Moved, p, busy.time += 0.001);
        benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
    }
}
BENCHMARK(BM_TouchMove)->Unit(benchmark::kMicrosecond);

void BM_FullCanvasRepaint(benchmark::State& state) {
    BusyCanvas busy;
    for (auto _ : state) {
        busy.canvas->setNeedsDisplay();
        benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
    }
}
BENCHMARK(BM_FullCanvasRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
