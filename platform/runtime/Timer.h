#pragma once

#include <functional>
#include <memory>

namespace ui {

// A closure the run loop calls on the interface thread once `interval`
// seconds of its clock have passed, and again every interval if it repeats.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> scheduledTimerWithTimeInterval(double interval, bool repeats,
                                                                 std::function<void(Timer&)> block);
    Timer(double interval, bool repeats, std::function<void(Timer&)> block);

    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }

    // Run loop use.
    double fireTime() const { return fireTime_; }
    void setFireTime(double time) { fireTime_ = time; }
    void fire();

private:
    double interval_;
    bool repeats_;
    std::function<void(Timer&)> block_;
    bool valid_ = true;
    double fireTime_ = 0;
};

}  // namespace ui
