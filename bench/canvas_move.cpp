// One finger move on a busy whiteboard at scale 3: the event, its damage and
// the repaint of what it changed, as the run loop does in a frame. Each case
// reports `vsPlainCairo`, its time over plain Cairo stroking every line on
// the canvas whole, measured in the same run.
#include <benchmark/benchmark.h>

#include "bench/BusyCanvas.h"

namespace {

// Ten finished lines of `state.range(0)` points each; the move makes the
// line in progress 10 points long. Between timed moves the line is
// cancelled and begun again, untimed, so every timed move is the same.
void BM_TouchMove(benchmark::State& state) {
    BusyCanvas busy(static_cast<int>(state.range(0)));
    constexpr int kPointsInProgress = 10;
    long step = 0;
    TimedPart timed;
    for (auto _ : state) {
        busy.touch(ui::TouchPhase::Began, BusyCanvas::loopPoint(step++));
        for (int i = 2; i < kPointsInProgress; ++i) busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(step++));
        ui::Screen::mainScreen().displayIfNeeded();
        timed.add(state, [&] {
            busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(step++));
            benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
        });
        busy.touch(ui::TouchPhase::Cancelled, BusyCanvas::loopPoint(step));
        ui::Screen::mainScreen().displayIfNeeded();
    }
    busy.touch(ui::TouchPhase::Began, BusyCanvas::loopPoint(0));
    for (int i = 1; i < kPointsInProgress; ++i) busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(i));
    timed.reportAgainst(state, "vsPlainCairo", busy.plainCairoMilliseconds());
}
BENCHMARK(BM_TouchMove)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same canvas of ten lines of 1,000 points, and a line in progress of
// 10,000 points looping over one spot: each timed move adds a point to it.
// Every 100 moves the line is drawn again from its first point, untimed, so
// it stays between 10,000 and 10,100 points.
void BM_TouchMoveOnLongLineInProgress(benchmark::State& state) {
    BusyCanvas busy(1000);
    constexpr long kLongLine = 10'000, kMovesPerLine = 100;
    long step = 0, moves = 0;
    TimedPart timed;
    for (auto _ : state) {
        if (moves++ % kMovesPerLine == 0) {
            step = 0;
            busy.touch(ui::TouchPhase::Cancelled, {0, 0});
            busy.touch(ui::TouchPhase::Began, BusyCanvas::loopPoint(step++));
            while (step < kLongLine) busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(step++));
            ui::Screen::mainScreen().displayIfNeeded();
        }
        timed.add(state, [&] {
            busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(step++));
            benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
        });
    }
    timed.reportAgainst(state, "vsPlainCairo", busy.plainCairoMilliseconds());
}
BENCHMARK(BM_TouchMoveOnLongLineInProgress)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
