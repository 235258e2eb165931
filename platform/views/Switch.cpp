/*
 * Draws an on/off switch from three subviews and turns taps into value changes. The value lives in
 * on_ alone: a tap goes through setOn, which stores it and calls placeParts, and placeParts
 * derives the frames and alphas of the three parts from on_ and the bounds. The constructor and
 * layoutSubviews call it too, so a new size is handled the same way as a new value.
 */
#include "platform/views/Switch.h"

#include <nlohmann/json.hpp>

namespace ui {

namespace {
constexpr double kThumbInset = 2;
constexpr double kOutlineWidth = 1.5;
constexpr double kToggleDuration = 0.25;

// A part of the switch: it takes no touches, so the switch gets them.
std::shared_ptr<View> makePart() {
    auto part = View::create();
    part->setUserInteractionEnabled(false);
    return part;
}
}  // namespace

Switch::Switch(const Rect& frame)
    : Control(frame.size.width > 0 && frame.size.height > 0 ? frame : Rect{frame.origin, kSize}),
      offTrack_(makePart()), onTrack_(makePart()), thumb_(makePart()) {
    offTrack_->layer().setBorderWidth(kOutlineWidth);
    offTrack_->layer().setBorderColor(Color(0.89, 0.89, 0.9, 1));
    onTrack_->setBackgroundColor(Color(0.3, 0.85, 0.39, 1));
    thumb_->setBackgroundColor(Color::whiteColor());
    thumb_->layer().setBorderWidth(0.5);
    thumb_->layer().setBorderColor(Color(0, 0, 0, 0.15));
    addSubview(offTrack_);
    addSubview(onTrack_);
    addSubview(thumb_);
    placeParts();
}

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    if (animated) View::animateWithDuration(kToggleDuration, [this] { placeParts(); });
    else placeParts();
}

void Switch::touchesEnded(const TouchSet& touches, const Event* event) {
    // Decided before the base class handles the touch, so nothing it runs can change the answer.
    const bool tapped = isEnabled() && touchInside(touches);
    Control::touchesEnded(touches, event);
    if (!tapped) return;
    // The value changes before the action goes out, so a handler that asks isOn() gets the new
    // one.
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::layoutSubviews() { placeParts(); }

void Switch::placeParts() {
    const Rect b = bounds();
    const double radius = b.height() / 2;
    for (const auto& track : {offTrack_, onTrack_}) {
        track->setFrame(b);
        track->layer().setCornerRadius(radius);
    }
    // The off track's outline fades out under the green as the switch turns on.
    onTrack_->setAlpha(on_ ? 1 : 0);
    offTrack_->setAlpha(on_ ? 0 : 1);
    const double diameter = b.height() - 2 * kThumbInset;
    // In bounds of 51 x 31 the diameter is 31 - 2 * 2 = 27, so x is 2 when off and 51 - 2 - 27 =
    // 22 when on.
    const double x = on_ ? b.maxX() - kThumbInset - diameter : b.minX() + kThumbInset;
    thumb_->setFrame({x, b.minY() + kThumbInset, diameter, diameter});
    thumb_->layer().setCornerRadius(diameter / 2);
}

void Switch::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    into["on"] = on_;
}

}  // namespace ui
