#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Clock.h"

namespace ui {

class Timer;

// The interface thread's loop. One turn fires the timers that are due, runs
// the main queue, then hands the frame to its frame handler: the view layer,
// which moves the animations to the clock's time, lays out and repaints the
// damaged region of the screen. The loop itself knows no views.
class RunLoop {
public:
    static RunLoop& shared();

    class FrameHandler {
    public:
        virtual ~FrameHandler() = default;
        // Moves what animates to time `now` and repaints; returns the number
        // of pixels repainted.
        virtual long displayFrame(double now) = 0;
        virtual bool isAnimating() const = 0;
    };
    // The screen installs itself when it is made; null removes it.
    void setFrameHandler(FrameHandler* handler) { frameHandler_ = handler; }

    // Replaces the clock (the headless runner uses a virtual one).
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }

    void addTimer(const std::shared_ptr<Timer>& timer);
    // The fire time of the earliest valid timer, or a negative value.
    double nextTimerFireTime() const;

    // Returns the number of pixels repainted.
    long runOnce();
    // True when the main queue is empty and nothing animates.
    bool isIdle() const;

private:
    RunLoop();
    void fireDueTimers();
    std::shared_ptr<Clock> clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    FrameHandler* frameHandler_ = nullptr;
};

}  // namespace ui
