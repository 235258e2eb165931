#pragma once

namespace ui {

// Seconds since the clock started. The window runs on real time; the headless
// runner on a virtual clock that only its script advances.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double now() const override;

private:
    double start_;
};

class VirtualClock : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

}  // namespace ui
