/*
 * Runs the interface thread's turn: due timers fire first, then the main queue drains, then the
 * frame handler draws, so what a timer or closure changes shows in that turn's frame. Times are
 * read from the replaceable clock. Invalid timers stay listed, and are skipped, until the next
 * firing pass removes them.
 */
#include "platform/runtime/RunLoop.h"

#include <algorithm>

#include "platform/runtime/MainQueue.h"
#include "platform/runtime/Timer.h"

namespace ui {

RunLoop& RunLoop::shared() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()) {}

void RunLoop::setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
    timer->setFireTime(now() + timer->interval());
    timers_.push_back(timer);
}

double RunLoop::nextTimerFireTime() const {
    double next = -1;
    for (const auto& timer : timers_)
        if (timer->isValid() && (next < 0 || timer->fireTime() < next)) next = timer->fireTime();
    return next;
}

void RunLoop::fireDueTimers() {
    const double time = now();
    // Timers scheduled by a firing timer wait for the next turn.
    auto due = timers_;
    for (auto& timer : due) {
        if (!timer->isValid() || timer->fireTime() > time) continue;
        timer->fire();
        if (timer->isValid() && timer->repeats()) {
            // A timer that fell behind fires once, then keeps its interval.
            double next = timer->fireTime() + timer->interval();
            // With an interval of 0.5 and a fire time of 1.0, firing at 1.2 gives 1.5; firing at
            // 3.2 gives 3.7, since 1.5 has passed.
            timer->setFireTime(next > time ? next : time + timer->interval());
        }
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& timer) { return !timer->isValid(); });
}

long RunLoop::runOnce() {
    fireDueTimers();
    MainQueue::shared().drain();
    return frameHandler_ ? frameHandler_->displayFrame(now()) : 0;
}

bool RunLoop::isIdle() const {
    return MainQueue::shared().empty() && !(frameHandler_ && frameHandler_->isAnimating());
}

}  // namespace ui
