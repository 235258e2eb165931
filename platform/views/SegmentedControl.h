#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/views/Control.h"

namespace ui {

class Label;

// A row of equal-width segments with titles, at most one of them selected:
// a rounded outline in the tint colour with hairlines between the segments,
// the selected segment filled with the tint and titled in white, the others
// titled in the tint. A tap that lifts on a segment selects it and sends
// value-changed when the selection changed; setting it from code sends
// nothing. Each title is a label filling its segment.
class SegmentedControl : public Control {
public:
    static constexpr std::int64_t kNoSegment = -1;

    // `frame` in the superview's space.
    explicit SegmentedControl(const Rect& frame = {});
    static std::shared_ptr<SegmentedControl> create(const Rect& frame = {}) {
        return std::make_shared<SegmentedControl>(frame);
    }

    std::int64_t numberOfSegments() const { return static_cast<std::int64_t>(labels_.size()); }
    // Inserts a segment before `index` (kept within 0 to numberOfSegments()).
    // The selection stays on the segment it was on. `animated`: the segments
    // slide to their new places over 0.25 s of the run loop's clock.
    void insertSegmentWithTitle(const std::string& title, std::int64_t index, bool animated);
    // A `segment` outside the control changes nothing.
    void setTitle(const std::string& title, std::int64_t segment);
    // Nothing for a `segment` outside the control.
    std::optional<std::string> titleForSegmentAtIndex(std::int64_t segment) const;

    // kNoSegment when none is selected.
    std::int64_t selectedSegmentIndex() const { return selected_; }
    // kNoSegment selects none; an index outside the control changes nothing.
    // Sends no action.
    void setSelectedSegmentIndex(std::int64_t index);

    // Where `segment` lies, in own space; empty for a segment outside the control.
    Rect rectForSegmentAtIndex(std::int64_t segment) const;

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void layoutSubviews() override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    void didMoveToWindow() override { updateContent(); }
    void tintColorDidChange() override { updateContent(); }

private:
    // The segment under `point` (own space), the nearest one beside the row.
    std::int64_t segmentAtPoint(Point point) const;
    // Gives the labels and hairlines their frames for the current segments.
    void placeSegments();
    // Colours the outline, hairlines and segments for the tint and selection.
    void updateContent();

    std::vector<std::shared_ptr<Label>> labels_;
    // One fewer than the segments, in front of the labels.
    std::vector<std::shared_ptr<View>> hairlines_;
    std::int64_t selected_ = kNoSegment;
};

}  // namespace ui
