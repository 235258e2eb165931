// Undo and cancel on a busy whiteboard at scale 3: the call and the repaint
// of what it changed. Each case reports `vsPlainCairo`, its time over plain
// Cairo stroking the lines left on the canvas whole, measured in the same run.
#include <benchmark/benchmark.h>

#include "bench/BusyCanvas.h"

namespace {

// Ten lines of `state.range(0)` points each; the timed undo removes the
// last, which is drawn again, untimed, before the next.
void BM_Undo(benchmark::State& state) {
    BusyCanvas busy(static_cast<int>(state.range(0)));
    TimedPart timed;
    for (auto _ : state) {
        timed.add(state, [&] {
            busy.canvas().undo();
            benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
        });
        busy.drawWanderingLine(BusyCanvas::kLines - 1);
    }
    busy.canvas().undo();
    timed.reportAgainst(state, "vsPlainCairo", busy.plainCairoMilliseconds());
}
BENCHMARK(BM_Undo)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ten lines of `state.range(0)` points each and a line in progress of 200
// points looping over one spot, which the timed cancel removes.
void BM_CancelLineInProgress(benchmark::State& state) {
    BusyCanvas busy(static_cast<int>(state.range(0)));
    TimedPart timed;
    for (auto _ : state) {
        busy.touch(ui::TouchPhase::Began, BusyCanvas::loopPoint(0));
        for (int step = 1; step < 200; ++step) busy.touch(ui::TouchPhase::Moved, BusyCanvas::loopPoint(step));
        ui::Screen::mainScreen().displayIfNeeded();
        timed.add(state, [&] {
            busy.touch(ui::TouchPhase::Cancelled, {0, 0});
            benchmark::DoNotOptimize(ui::Screen::mainScreen().displayIfNeeded());
        });
    }
    timed.reportAgainst(state, "vsPlainCairo", busy.plainCairoMilliseconds());
}
BENCHMARK(BM_CancelLineInProgress)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
