// Scrolling the feed: one frame of a 10-point scroll step (layout, new rows,
// repaint of what changed) with every picture loaded, against a full repaint
// of the same screen. Scale 2 and 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchToolkit.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"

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

// The feed of the shipped template in a navigation stack filling a screen of
// the given scale, every row shown once so all pictures are in the records.
class FeedScreen {
public:
    explicit FeedScreen(double scale) {
        setUpBenchToolkit("bench_feed_scroll");
        ui::Screen::mainScreen().configure({375, 667}, scale);
        std::string error;
        auto board = ui::Storyboard::storyboardWithName("Main", error);
        if (!board) {
            std::fprintf(stderr, "bench_feed_scroll: %s\n", error.c_str());
            std::exit(1);
        }
        feed_ = std::dynamic_pointer_cast<FeedTableViewController>(board->instantiateViewControllerForScene("feed"));
        window_ = ui::Window::create(ui::Screen::mainScreen().bounds());
        window_->setRootViewController(ui::NavigationController::create(feed_));
        window_->makeKeyAndVisible();
        table_ = feed_->tableView();
        for (double y = 0; y <= maxOffset(); y += 300) {
            table_->setContentOffset({0, y});
            ui::RunLoop::shared().runOnce();
            waitForPictures();
        }
        table_->setContentOffset({0, 0});
        waitForPictures();
    }
    ~FeedScreen() { ui::Screen::mainScreen().removeWindow(window_.get()); }

    double maxOffset() const { return table_->contentSize().height - table_->bounds().height(); }
    ui::TableView& table() { return *table_; }

private:
    std::shared_ptr<FeedTableViewController> feed_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::TableView> table_;
};

void BM_FeedScrollFrame(benchmark::State& state) {
    FeedScreen screen(static_cast<double>(state.range(0)));
    double step = 10;
    long pixels = 0;
    for (auto _ : state) {
        // Down to the last row and back up, 10 points a frame.
        double y = screen.table().contentOffset().y + step;
        if (y > screen.maxOffset() || y < 0) {
            step = -step;
            y += 2 * step;
        }
        screen.table().setContentOffset({0, y});
        pixels = ui::RunLoop::shared().runOnce();
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}

void BM_FeedFullRepaint(benchmark::State& state) {
    FeedScreen screen(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        ui::Screen::mainScreen().displayAll();
        benchmark::DoNotOptimize(ui::Screen::mainScreen().surface());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FeedScrollFrame)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedFullRepaint)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
