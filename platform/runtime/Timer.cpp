/*
 * Makes timers, registers them with the shared run loop and runs their closure when they fire.
 */
#include "platform/runtime/Timer.h"

#include "platform/runtime/RunLoop.h"

namespace ui {

Timer::Timer(double interval, bool repeats, std::function<void(Timer&)> block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

std::shared_ptr<Timer> Timer::scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                             std::function<void(Timer&)> block) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    RunLoop::shared().addTimer(timer);
    return timer;
}

void Timer::fire() {
    if (!valid_) return;
    // Cleared before the block runs, so a block that calls fire() again does not run twice.
    if (!repeats_) valid_ = false;
    if (block_) block_(*this);
}

}  // namespace ui
