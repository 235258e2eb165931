/*
 * Scrolls by moving the bounds origin, which is the content offset. Wheel, drag and programmatic
 * scrolls all go through setContentOffset, while the limits are worked out afresh from content
 * size, insets and refresh state when needed. A drag runs from interceptsTouch through
 * didCaptureTouch and touchesMoved to endDrag, which may start refreshing and then animates back
 * within the limits. Offset changes and layout passes both report the pull to the refresh control.
 */
#include "platform/lists/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/lists/RefreshControl.h"
#include "platform/views/Animator.h"

namespace ui {

namespace {
// Outside [low, high] the offset moves at half the pace of the finger.
double rubberBand(double value, double low, double high) {
    // With limits 0 and 100, a value of -40 gives -20 and 140 gives 120.
    if (value < low) return low - (low - value) / 2;
    if (value > high) return high + (value - high) / 2;
    return value;
}
}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(Size size) { contentSize_ = size; }

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (offset == contentOffset()) return;
    const Rect target(offset, bounds().size);
    setNeedsLayout();
    if (!animated) {
        setBounds(target);
        showPull();
        return;
    }
    // Everything between where the content is shown now and where it goes
    // stays laid out until the animation ends.
    const Rect shownNow(presentationBoundsOrigin(), bounds().size);
    // United with the earlier area, because a new animation can start while another still runs and
    // its content is still on show.
    passedOver_ = passedOver_ ? passedOver_->united(shownNow) : shownNow;
    // The number marks this animation as the latest; a later animated scroll or a captured touch
    // raises it, so an outdated completion leaves passedOver_ alone.
    const std::uint64_t animation = ++scrollAnimation_;
    std::weak_ptr<Object> weakSelf = weak_from_this();
    View::animateWithDuration(
        kScrollAnimationDuration, [&] { setBounds(target); },
        [weakSelf, animation](bool) {
            auto self = std::static_pointer_cast<ScrollView>(weakSelf.lock());
            if (!self || self->scrollAnimation_ != animation) return;
            self->passedOver_.reset();
            self->setNeedsLayout();
        });
    showPull();
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    changeProperty(contentInset_, inset, PropertyEffect::Layout);
}

void ScrollView::setBarInsets(const EdgeInsets& insets) { changeProperty(barInsets_, insets, PropertyEffect::Layout); }

void ScrollView::setKeyboardInset(double inset) { changeProperty(keyboardInset_, inset, PropertyEffect::Layout); }

// For example, a bottom bar of 50 and a keyboard of 300 cover 300 points, not 350.
EdgeInsets ScrollView::coveredInsets() const {
    // The keyboard comes up over the bottom bar, so the larger of the two counts.
    return {barInsets_.top, barInsets_.left, std::max(barInsets_.bottom, keyboardInset_), barInsets_.right};
}

EdgeInsets ScrollView::adjustedContentInset() const {
    const EdgeInsets covered = coveredInsets();
    return {contentInset_.top + covered.top, contentInset_.left + covered.left,
            contentInset_.bottom + covered.bottom, contentInset_.right + covered.right};
}

Rect ScrollView::unobscuredContentRect() const {
    const Rect b = bounds();
    const EdgeInsets covered = coveredInsets();
    // Never negative, even when bars and keyboard together cover more than the view.
    return {b.minX() + covered.left, b.minY() + covered.top, std::max(0.0, b.width() - covered.left - covered.right),
            std::max(0.0, b.height() - covered.top - covered.bottom)};
}

Point ScrollView::minimumContentOffset() const {
    double refreshing = refreshControl_ && refreshControl_->isRefreshing() ? RefreshControl::kHeight : 0;
    const EdgeInsets inset = adjustedContentInset();
    // While refreshing, the least offset lies a band's height further up: with a top inset of 20
    // it goes from -20 to -80, so the content rests below the spinner.
    return {-inset.left, -inset.top - refreshing};
}

Point ScrollView::maximumContentOffset() const {
    Point least = minimumContentOffset();
    const EdgeInsets inset = adjustedContentInset();
    // Never below the minimum, which std::clamp in clampedOffset relies on. Content 300 high in a
    // view of 500 without insets would give -200; the result is 0, so it cannot scroll.
    return {std::max(least.x, contentSize_.width + inset.right - bounds().width()),
            std::max(least.y, contentSize_.height + inset.bottom - bounds().height())};
}

Point ScrollView::clampedOffset(Point offset) const {
    Point least = minimumContentOffset(), most = maximumContentOffset();
    return {std::clamp(offset.x, least.x, most.x), std::clamp(offset.y, least.y, most.y)};
}

Point ScrollView::rubberBandedOffset(Point offset) const {
    Point least = minimumContentOffset(), most = maximumContentOffset();
    return {rubberBand(offset.x, least.x, most.x), rubberBand(offset.y, least.y, most.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect shown = unobscuredContentRect();
    auto along = [](double start, double length, double low, double high) {
        // A rectangle longer than the clear part is aligned at its start. Otherwise the nearer
        // edge decides: with 100 to 500 clear, a rectangle from 450 to 550 moves the start to 150.
        if (low < start || high - low > length) return low;
        if (high > start + length) return high - length;
        return start;
    };
    // Where the part clear of bars and keyboard is to start, less their room.
    const EdgeInsets covered = coveredInsets();
    Point target{along(shown.minX(), shown.width(), rect.minX(), rect.maxX()) - covered.left,
                 along(shown.minY(), shown.height(), rect.minY(), rect.maxY()) - covered.top};
    setContentOffset(clampedOffset(target), animated);
}

bool ScrollView::scrollWheel(Point delta) {
    if (!scrollEnabled_) return false;
    Point offset = contentOffset();
    // An axis that cannot scroll ignores its delta. At a limit the clamped target equals the
    // offset, and the false result says that nothing moved.
    Point target = clampedOffset({canScrollHorizontally() ? offset.x + delta.x : offset.x,
                                  canScrollVertically() ? offset.y + delta.y : offset.y});
    if (target == offset) return false;
    setContentOffset(target);
    return true;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

bool ScrollView::canScrollHorizontally() const { return maximumContentOffset().x > minimumContentOffset().x; }

void ScrollView::setRefreshControl(const std::shared_ptr<RefreshControl>& control) {
    if (control == refreshControl_) return;
    if (refreshControl_) refreshControl_->removeFromSuperview();
    refreshControl_ = control;
    if (refreshControl_) addSubview(refreshControl_);
    // The new control gets its frame in layoutSubviews.
    setNeedsLayout();
}

double ScrollView::pullDistanceToRefresh() const {
    // Down to the top at the finger's pace, then the pull at half its pace.
    return contentOffset().y - minimumContentOffset().y + 2 * RefreshControl::kPullDistance;
}

void ScrollView::bounceIntoLimits() { setContentOffset(clampedOffset(contentOffset()), true); }

bool ScrollView::interceptsTouch(const Touch& touch) {
    // Window space, because the view's own space shifts under the finger as the content scrolls.
    const Point location = touch.locationInView(nullptr);
    switch (touch.phase()) {
    case TouchPhase::Began:
        tracking_ = true;
        touchDownLocation_ = location;
        // The content under the finger gets the touch first; it is claimed only after enough
        // movement along an axis that can scroll.
        return false;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
        if (!tracking_ || !scrollEnabled_) return false;
        const Point moved = location - touchDownLocation_;
        return (canScrollVertically() && std::abs(moved.y) > kDragThreshold) ||
               (canScrollHorizontally() && std::abs(moved.x) > kDragThreshold);
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: tracking_ = false; return false;
    }
    return false;
}

void ScrollView::didCaptureTouch(const Touch&) {
    tracking_ = false;
    dragging_ = true;
    // A finger on moving content stops it where it is.
    Animator::shared().stopBoundsOriginAnimation(*this);
    passedOver_.reset();
    ++scrollAnimation_;
    // Read after the animation is stopped, so the drag starts from the offset the content was
    // stopped at.
    dragStartOffset_ = contentOffset();
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event* event) {
    auto touch = touches.anyObject();
    if (!dragging_ || !touch) {
        View::touchesMoved(touches, event);
        return;
    }
    const Point moved = touch->locationInView(nullptr) - touchDownLocation_;
    // Worked out from the start of the drag on each move rather than from the last offset, which
    // would halve the overshoot again and again.
    Point offset = dragStartOffset_;
    if (canScrollHorizontally()) offset.x -= moved.x;
    if (canScrollVertically()) offset.y -= moved.y;
    setContentOffset(rubberBandedOffset(offset));
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!dragging_) {
        View::touchesEnded(touches, event);
        return;
    }
    endDrag();
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (!dragging_) {
        View::touchesCancelled(touches, event);
        return;
    }
    endDrag();
}

void ScrollView::endDrag() {
    dragging_ = false;
    // Held: the action may take the control off this view.
    auto control = refreshControl_;
    // Measured before refreshing begins, since that lowers the minimum offset by the band's
    // height. With no insets, an offset of -80 fires.
    const bool fires = control && !control->isRefreshing() &&
                       minimumContentOffset().y - contentOffset().y >= RefreshControl::kPullDistance;
    if (fires) control->setRefreshing(true);
    // Comes after setRefreshing so that the content settles at the new minimum, -60 without
    // insets, with the band on show. The action goes last: if it ends refreshing at once,
    // endRefreshing can bounce the content on to its normal resting place.
    bounceIntoLimits();
    if (fires) control->sendActionsForControlEvents(ControlEvent::ValueChanged);
}

Rect ScrollView::contentRectToLayOut() const { return passedOver_ ? bounds().united(*passedOver_) : bounds(); }

void ScrollView::layoutSubviews() {
    // Placed in content space, so the band scrolls with the content. It uses the insets rather
    // than minimumContentOffset, which would move the band up while refreshing.
    if (refreshControl_)
        refreshControl_->setFrame(
            {0, -adjustedContentInset().top - RefreshControl::kHeight, bounds().width(), RefreshControl::kHeight});
    // Changed insets alter the pulled distance without any scroll, so it is reported again here.
    showPull();
}

void ScrollView::showPull() {
    // After the scroll, so the control's damage lies where it is now.
    if (refreshControl_) refreshControl_->setPulledDistance(-adjustedContentInset().top - contentOffset().y);
}

void ScrollView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["contentOffset"] = {contentOffset().x, contentOffset().y};
    into["contentSize"] = {contentSize_.width, contentSize_.height};
}

}  // namespace ui
