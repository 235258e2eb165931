#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Clock.h"

namespace ui {

class Timer;

// The interface thread's loop. One turn fires the timers that are due, runs
// the main queue, moves the animations to the clock's time, lays out and
// repaints the damaged region of the screen.
class RunLoop {
public:
    static RunLoop& shared();

    // Replaces the clock (the headless runner uses a virtual one).
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }

    void addTimer(const std::shared_ptr<Timer>& timer);
    // The fire time of the earliest valid timer, or a negative value.
    double nextTimerFireTime() const;

    // Returns the number of pixels repainted.
    long runOnce();
    // True when the main queue is empty and no animation runs.
    bool isIdle() const;

private:
    RunLoop();
    void fireDueTimers();
    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace ui
