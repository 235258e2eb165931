// Scrolling tables: one frame of a 10-point scroll step (layout, new rows,
// repaint of what changed) with every picture loaded, for the feed and for
// the buddies table of the finished-sketch screen, each against a full
// repaint of the same screen measured in the same run. Scale 2 and 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchToolkit.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/graphics/Image.h"
#include "platform/lists/TableView.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/FinishedSketchViewController.h"

namespace {

// Runs the loop until the worker has loaded what was queued and its
// completions ran.
void waitForPictures() {
    while (!ui::BackgroundActivity::shared().idle() || !ui::MainQueue::shared().empty()) {
        ui::MainQueue::shared().waitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        ui::RunLoop::shared().runOnce();
    }
    ui::RunLoop::shared().runOnce();
}

std::shared_ptr<ui::Storyboard> shippedTemplate(double scale) {
    setUpBenchToolkit("bench_feed_scroll");
    ui::Screen::mainScreen().configure({375, 667}, scale);
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
    if (!board) {
        std::fprintf(stderr, "bench_feed_scroll: %s\n", error.c_str());
        std::exit(1);
    }
    return board;
}

// A navigation stack of `stack` (bottom first) on a window filling the
// screen; the top screen's `table` had every row shown once, so all
// pictures are in the records, and rests at its top.
class TableScreen {
public:
    TableScreen(const std::vector<std::shared_ptr<ui::ViewController>>& stack,
                std::function<std::shared_ptr<ui::TableView>()> table) {
        window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
        window_->setBackgroundColor(ui::Color::whiteColor());
        auto navigation = ui::NavigationController::create(stack.front());
        window_->setRootViewController(navigation);
        for (std::size_t i = 1; i < stack.size(); ++i) navigation->pushViewController(stack[i], false);
        window_->makeKeyAndVisible();
        ui::RunLoop::shared().runOnce();
        table_ = table();
        for (double y = 0; y <= maxOffset(); y += 300) {
            table_->setContentOffset({0, y});
            ui::RunLoop::shared().runOnce();
            waitForPictures();
        }
        table_->setContentOffset({0, 0});
        waitForPictures();
    }
    ~TableScreen() { ui::Screen::mainScreen().removeWindow(window_.get()); }
    TableScreen(const TableScreen&) = delete;
    TableScreen& operator=(const TableScreen&) = delete;

    // One frame of a 10-point scroll step, down to the last row and back up.
    // Returns the pixels repainted.
    long scrollFrame() {
        double y = table_->contentOffset().y + step_;
        if (y > maxOffset() || y < 0) {
            step_ = -step_;
            y += 2 * step_;
        }
        table_->setContentOffset({0, y});
        return ui::RunLoop::shared().runOnce();
    }

private:
    double maxOffset() const { return table_->contentSize().height - table_->bounds().height(); }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::TableView> table_;
    double step_ = 10;
};

TableScreen feedScreen(double scale) {
    auto board = shippedTemplate(scale);
    auto feed = std::dynamic_pointer_cast<FeedTableViewController>(board->instantiateViewControllerForScene("feed"));
    return TableScreen({feed}, [feed] { return feed->tableView(); });
}

// The finished-sketch screen above a plain first screen, as the end of a
// turn shows it, with a drawing of the screen's width.
TableScreen finishedSketchScreen(double scale) {
    auto board = shippedTemplate(scale);
    auto finished = std::dynamic_pointer_cast<FinishedSketchViewController>(
        board->instantiateViewControllerWithIdentifier("finishedViewController"));
    finished->image = ui::Image::imageNamed("logo@2x.png");
    return TableScreen({std::make_shared<ui::ViewController>(), finished},
                       [finished] { return finished->tableView(); });
}

void repaintAll() {
    ui::Screen::mainScreen().displayAll();
    benchmark::DoNotOptimize(ui::Screen::mainScreen().surface());
    benchmark::ClobberMemory();
}

// Scroll frames of `screen`; the counter vsFullRepaint is a frame's time over
// a full repaint's.
void measureScrollFrames(benchmark::State& state, TableScreen& screen) {
    const double fullRepaint = secondsPerCall(repaintAll);
    long pixels = 0;
    const double frame = secondsPerIteration(state, [&] {
        pixels = screen.scrollFrame();
        benchmark::DoNotOptimize(pixels);
    });
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["vsFullRepaint"] = frame / fullRepaint;
}

void BM_FeedScrollFrame(benchmark::State& state) {
    TableScreen screen = feedScreen(static_cast<double>(state.range(0)));
    measureScrollFrames(state, screen);
}

void BM_FinishedSketchScrollFrame(benchmark::State& state) {
    TableScreen screen = finishedSketchScreen(static_cast<double>(state.range(0)));
    measureScrollFrames(state, screen);
}

// A full repaint; the counter vsScreenFill is its time over writing one
// colour to as many pixels as the backing store has.
void BM_FeedFullRepaint(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    TableScreen screen = feedScreen(scale);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(375 * scale * 667 * scale));
    const double fill = secondsPerCall([&] {
        std::fill(pixels.begin(), pixels.end(), 0xff808080u);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    });
    state.counters["vsScreenFill"] = secondsPerIteration(state, repaintAll) / fill;
}

BENCHMARK(BM_FeedScrollFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinishedSketchScrollFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedFullRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
