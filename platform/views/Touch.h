#pragma once

#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

namespace ui {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Its location is kept in window coordinates and
// converted on request.
class Touch {
public:
    Touch(Point windowLocation, double timestamp) : location_(windowLocation), previous_(windowLocation), timestamp_(timestamp) {}

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    // The view that received the touch-down; it receives the whole sequence.
    std::shared_ptr<View> view() const { return view_.lock(); }

    // The location in `view`'s own coordinate space (window space for null).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    // Toolkit use: advance the touch to a new phase and window location.
    void update(TouchPhase phase, Point windowLocation, double timestamp);
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

private:
    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previous_;
    double timestamp_;
    std::weak_ptr<View> view_;
};

// The touches of one event. anyObject() is the first of them.
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(std::vector<std::shared_ptr<Touch>> touches) : touches_(std::move(touches)) {}
    std::shared_ptr<Touch> anyObject() const { return touches_.empty() ? nullptr : touches_.front(); }
    std::size_t count() const { return touches_.size(); }
    auto begin() const { return touches_.begin(); }
    auto end() const { return touches_.end(); }

private:
    std::vector<std::shared_ptr<Touch>> touches_;
};

class Event {
public:
    Event(TouchSet touches, double timestamp) : touches_(std::move(touches)), timestamp_(timestamp) {}
    const TouchSet& allTouches() const { return touches_; }
    double timestamp() const { return timestamp_; }

private:
    TouchSet touches_;
    double timestamp_;
};

}  // namespace ui
