#pragma once

#include <memory>

#include "platform/views/Control.h"

namespace ui {

// An on/off switch drawn as on the phone: a rounded track, green when on and
// a light grey outline when off, and a white round thumb at the end the value
// names (right: on). A tap toggles it, sliding the thumb, and sends
// value-changed; setting it from code sends nothing. Its parts are laid out
// in its bounds, which the phone makes 51 x 31 points.
class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};

    // `frame` in the superview's space; an empty size becomes kSize.
    explicit Switch(const Rect& frame = {});
    static std::shared_ptr<Switch> create(const Rect& frame = {}) { return std::make_shared<Switch>(frame); }

    bool isOn() const { return on_; }
    // `animated`: the thumb slides and the track's colour fades over 0.25 s of
    // the run loop's clock. Sends no action.
    void setOn(bool on, bool animated);

    // The thumb, a subview; its frame is in this switch's own space.
    std::shared_ptr<View> thumbView() const { return thumb_; }

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size) const override { return kSize; }
    void describe(nlohmann::ordered_json& into) const override;

private:
    // Puts the thumb at its end and shows the track of the value.
    void placeParts();

    std::shared_ptr<View> offTrack_;
    std::shared_ptr<View> onTrack_;
    std::shared_ptr<View> thumb_;
    bool on_ = false;
};

}  // namespace ui
