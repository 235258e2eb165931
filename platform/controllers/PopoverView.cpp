/*
 * Paints the bubble and keeps the content view on its body. bodyFrame() alone decides how the
 * bounds split between arrow and body; construction, layout and drawing all go through it, so the
 * content stays aligned with the painted shape.
 */
#include "platform/controllers/PopoverView.h"

#include "platform/graphics/GraphicsContext.h"

namespace ui {

namespace {
namespace Arrow = PopoverArrowDirectionFlag;
}  // namespace

// bodyFrame() is called while members are still being initialised and reads arrowDirection_, so
// that member must stay declared before contentView_.
PopoverView::PopoverView(const Rect& frame, PopoverArrowDirection arrowDirection, Point arrowTip)
    : View(frame), arrowDirection_(arrowDirection), arrowTip_(arrowTip), contentView_(View::create(bodyFrame())) {
    contentView_->layer().setCornerRadius(kCornerRadius);
    contentView_->setClipsToBounds(true);
    addSubview(contentView_);
}

// Bounds of 320 by 493 with the arrow up give a body at y 13, 480 high. Unknown, or several
// directions combined, leaves the full bounds.
Rect PopoverView::bodyFrame() const {
    Rect b = bounds();
    const double a = kArrowHeight;
    switch (arrowDirection_) {
    case Arrow::Up: return {b.minX(), b.minY() + a, b.width(), b.height() - a};
    case Arrow::Down: return {b.minX(), b.minY(), b.width(), b.height() - a};
    case Arrow::Left: return {b.minX() + a, b.minY(), b.width() - a, b.height()};
    case Arrow::Right: return {b.minX(), b.minY(), b.width() - a, b.height()};
    default: return b;
    }
}

void PopoverView::layoutSubviews() { contentView_->setFrame(bodyFrame()); }

void PopoverView::drawRect(GraphicsContext& context, const Rect&) {
    Rect body = bodyFrame();
    context.setFillColor(kColor);
    context.beginPath();
    context.addRoundedRect(body, kCornerRadius);
    context.fillPath();
    if (arrowDirection_ == Arrow::Unknown) return;
    // The arrow's base reaches a point into the body, so the two fills meet
    // without a seam.
    const Point tip = arrowTip_;
    // Arrow up with its tip at (294, 0): the base runs from (281, 14) to (307, 14), one point
    // below the body's top at 13.
    const double half = kArrowBase / 2, reach = kArrowHeight + 1;
    Point left, right;
    switch (arrowDirection_) {
    case Arrow::Up: left = {tip.x - half, tip.y + reach}; right = {tip.x + half, tip.y + reach}; break;
    case Arrow::Down: left = {tip.x - half, tip.y - reach}; right = {tip.x + half, tip.y - reach}; break;
    case Arrow::Left: left = {tip.x + reach, tip.y - half}; right = {tip.x + reach, tip.y + half}; break;
    default: left = {tip.x - reach, tip.y - half}; right = {tip.x - reach, tip.y + half}; break;
    }
    context.beginPath();
    context.moveToPoint(tip);
    context.addLineToPoint(left);
    context.addLineToPoint(right);
    context.closePath();
    context.fillPath();
}

}  // namespace ui
