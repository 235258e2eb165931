/*
 * Builds a row of segments from one label each, with hairlines on the edges between them. The
 * labels, the hairlines and the selected index have to stay in step, which insertSegmentWithTitle
 * sees to. After that, placeSegments derives the frames from the bounds and the segment count, and
 * updateContent derives the colours from the tint and the selection. Touches and code both select
 * through setSelectedSegmentIndex, but only touches send an action.
 */
#include "platform/views/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/views/Label.h"

namespace ui {

namespace {
constexpr double kCornerRadius = 4;
constexpr double kLineWidth = 1;
constexpr double kTitleSize = 13;
constexpr double kInsertDuration = 0.25;
}  // namespace

SegmentedControl::SegmentedControl(const Rect& frame) : Control(frame) {
    layer().setCornerRadius(kCornerRadius);
    layer().setBorderWidth(kLineWidth);
    // The selected segment's fill follows the rounded corners.
    setClipsToBounds(true);
    updateContent();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, std::int64_t index, bool animated) {
    // Clamped first, as everything below relies on a valid position: index 9 in a row of two
    // becomes 2, which appends.
    index = std::clamp<std::int64_t>(index, 0, numberOfSegments());
    auto label = Label::create();
    label->setText(title);
    label->setFont(Font::systemFontOfSize(kTitleSize));
    label->setTextAlignment(TextAlignment::Center);
    // The same index is used here and for the subview, so both orders stay equal.
    labels_.insert(labels_.begin() + index, label);
    // The labels come first among the subviews, in segment order.
    insertSubviewAtIndex(label, static_cast<std::size_t>(index));
    std::shared_ptr<View> hairline;
    // The first segment has no neighbour and gets no hairline. Hairlines are interchangeable, so a
    // new one goes at the end wherever the segment went.
    if (labels_.size() > 1) {
        hairline = View::create();
        hairline->setUserInteractionEnabled(false);
        hairlines_.push_back(hairline);
        addSubview(hairline);
    }
    // Inserting at or before the selected segment pushes it one to the right: selected 1 becomes 2
    // for an insert at 0 or 1. kNoSegment is -1, below any clamped index, and stays as it is.
    if (selected_ >= index) ++selected_;
    updateContent();
    if (!animated) {
        placeSegments();
        return;
    }
    // The new segment and hairline open from the segment's left edge while
    // the others make room.
    const Rect slot = rectForSegmentAtIndex(index);
    label->setFrame({slot.origin, {0, slot.height()}});
    if (hairline) hairline->setFrame({slot.minX() - kLineWidth / 2, slot.minY(), kLineWidth, slot.height()});
    View::animateWithDuration(kInsertDuration, [this] { placeSegments(); });
}

void SegmentedControl::setTitle(const std::string& title, std::int64_t segment) {
    if (segment >= 0 && segment < numberOfSegments()) labels_[static_cast<std::size_t>(segment)]->setText(title);
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(std::int64_t segment) const {
    if (segment < 0 || segment >= numberOfSegments()) return std::nullopt;
    return labels_[static_cast<std::size_t>(segment)]->text();
}

void SegmentedControl::setSelectedSegmentIndex(std::int64_t index) {
    // kNoSegment passes this check and clears the selection. Choosing the current segment again
    // does nothing.
    if (index < kNoSegment || index >= numberOfSegments() || index == selected_) return;
    selected_ = index;
    updateContent();
}

Rect SegmentedControl::rectForSegmentAtIndex(std::int64_t segment) const {
    if (segment < 0 || segment >= numberOfSegments()) return {};
    const Rect b = bounds();
    const double width = b.width() / static_cast<double>(numberOfSegments());
    return {b.minX() + width * static_cast<double>(segment), b.minY(), width, b.height()};
}

std::int64_t SegmentedControl::segmentAtPoint(Point point) const {
    // Needs at least one segment, for the division and for the clamp; touchesEnded checks that
    // before calling.
    const double width = bounds().width() / static_cast<double>(numberOfSegments());
    // With three segments over 300 points, x 250 gives 2; x 300 gives 3, which the clamp brings
    // back to 2.
    const auto segment = static_cast<std::int64_t>(std::floor((point.x - bounds().minX()) / width));
    return std::clamp<std::int64_t>(segment, 0, numberOfSegments() - 1);
}

void SegmentedControl::touchesEnded(const TouchSet& touches, const Event* event) {
    // Decided before the base class handles the end of the touch, so nothing it changes can affect
    // the answer.
    const bool tapped = isEnabled() && touchInside(touches) && !labels_.empty();
    Control::touchesEnded(touches, event);
    if (!tapped) return;
    const std::int64_t segment = segmentAtPoint(touches.anyObject()->locationInView(this));
    if (segment == selected_) return;
    setSelectedSegmentIndex(segment);
    // Sent after the selection is stored, so a receiver that reads selectedSegmentIndex gets the
    // new value.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void SegmentedControl::layoutSubviews() { placeSegments(); }

void SegmentedControl::placeSegments() {
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setFrame(rectForSegmentAtIndex(static_cast<std::int64_t>(i)));
    // A hairline centred on each edge between two segments.
    for (std::size_t i = 0; i < hairlines_.size(); ++i) {
        // Hairline i sits on the left edge of segment i + 1: with three segments over 300 points,
        // the first spans x 99.5 to 100.5.
        const Rect right = rectForSegmentAtIndex(static_cast<std::int64_t>(i + 1));
        hairlines_[i]->setFrame({right.minX() - kLineWidth / 2, right.minY(), kLineWidth, right.height()});
    }
}

void SegmentedControl::updateContent() {
    // The tint is read anew on each call and not stored, so this has to run again whenever the
    // tint, the selection or the set of segments changes.
    const Color tint = tintColor();
    layer().setBorderColor(tint);
    for (const auto& hairline : hairlines_) hairline->setBackgroundColor(tint);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool selected = static_cast<std::int64_t>(i) == selected_;
        // Unselected segments get no background at all, which also removes the fill from the one
        // selected before.
        labels_[i]->setBackgroundColor(selected ? std::optional<Color>(tint) : std::nullopt);
        labels_[i]->setTextColor(selected ? Color::whiteColor() : tint);
    }
}

void SegmentedControl::describe(nlohmann::ordered_json& into) const {
    Control::describe(into);
    auto titles = nlohmann::ordered_json::array();
    for (const auto& label : labels_) titles.push_back(label->text());
    into["segments"] = std::move(titles);
    into["selectedSegment"] = selected_;
}

}  // namespace ui
