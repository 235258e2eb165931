/*
 * Shows a cell's selected and highlighted flags through one background view behind its content.
 * Both flag setters and a change of background lead to updateSelectionBackground, which picks the
 * view that applies, inserts it and sets its alpha; layoutSubviews then keeps it at the cell's
 * size. The selection action is separate: it is sent by name through the class registry.
 */
#include "platform/lists/ReusableCell.h"

#include <nlohmann/json.hpp>

#include "platform/core/ClassRegistry.h"

namespace ui {

ReusableCell::ReusableCell(const Rect& frame) : View(frame), contentView_(View::create(Rect({0, 0}, frame.size))) {
    // Follows the cell's size at once; layout then fits it to the accessory.
    contentView_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    addSubview(contentView_);
}

void ReusableCell::setSelectedBackgroundView(const std::shared_ptr<View>& view) {
    if (view == selectedBackgroundView_) return;
    // Must leave before the field is overwritten: updateSelectionBackground looks only at the
    // current view and the default one.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = view;
    updateSelectionBackground(false);
}

void ReusableCell::setSelected(bool selected, bool animated) {
    if (selected == selected_) return;
    selected_ = selected;
    updateSelectionBackground(animated);
}

void ReusableCell::setHighlighted(bool highlighted, bool animated) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateSelectionBackground(animated);
}

void ReusableCell::setSelectionAction(std::weak_ptr<Object> target, std::string action) {
    selectionTarget_ = std::move(target);
    selectionAction_ = std::move(action);
}

void ReusableCell::sendSelectionAction() {
    auto target = selectionTarget_.lock();
    // A target that is gone or an empty action name is passed over silently; only a live target
    // that does not answer is reported.
    if (target && !selectionAction_.empty() &&
        !ClassRegistry::shared().performAction(*target, selectionAction_, sharedAs<ReusableCell>()))
        ClassRegistry::reportUnansweredAction(*target, selectionAction_);
}

void ReusableCell::prepareForReuse() {
    // Not animated, so a reused cell does not fade out its former selection.
    setHighlighted(false, false);
    setSelected(false, false);
}

void ReusableCell::updateSelectionBackground(bool animated) {
    const auto fallback = defaultSelectedBackground();
    const auto applies = !showsSelection() ? nullptr : selectedBackgroundView_ ? selectedBackgroundView_ : fallback;
    for (const auto& candidate : {selectedBackgroundView_, fallback}) {
        // The superview check leaves alone a view that has since moved to another parent.
        if (candidate && candidate != applies && candidate->superview() == this) candidate->removeFromSuperview();
    }
    if (!applies) return;
    if (applies->superview() != this) {
        applies->setFrame(bounds());
        // Only a newly inserted background starts at 0, so a fade-in has somewhere to start.
        applies->setAlpha(0);
        insertSubviewAtIndex(applies, 0);
    }
    // Either flag is enough: a selected cell stays at 1 when its highlight ends.
    const double alpha = selected_ || highlighted_ ? 1 : 0;
    if (animated)
        View::animateWithDuration(kSelectionFadeDuration, [&] { applies->setAlpha(alpha); });
    else
        applies->setAlpha(alpha);
}

void ReusableCell::layoutSubviews() {
    contentView_->setFrame(contentViewFrame());
    for (const auto& background : {selectedBackgroundView_, defaultSelectedBackground()})
        if (background && background->superview() == this) background->setFrame(bounds());
}

void ReusableCell::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["reuseIdentifier"] = reuseIdentifier_;
    into["selected"] = selected_;
    into["highlighted"] = highlighted_;
}

}  // namespace ui
