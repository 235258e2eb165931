#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/views/View.h"

namespace ui {

class RefreshControl;

// A view that shows part of a larger content. Its bounds origin is the
// content offset, so subviews are placed in content space (the scroll view's
// own space) and the bounds are the part of the content on show. It clips
// its content to its bounds.
//
// Dragging: a finger that moves more than kDragThreshold points along an axis
// the view can scroll takes the touch over from the content it went down on
// (which gets touchesCancelled, so a row or button under it is not tapped)
// and the content follows the finger from where it went down. Beyond the
// limits the content follows at half the finger's pace; when the finger
// lifts, the content stops (no momentum) and moves back within the limits,
// animated over kScrollAnimationDuration on the run loop's clock.
class ScrollView : public View {
public:
    static constexpr double kDragThreshold = 10;
    static constexpr double kScrollAnimationDuration = 0.3;

    explicit ScrollView(const Rect& frame = {});
    static std::shared_ptr<ScrollView> create(const Rect& frame = {}) { return std::make_shared<ScrollView>(frame); }

    // The size of the content (content space).
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    // The content point at the view's top-left corner (content space).
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    // Room around the content where the content may rest, in points.
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);
    // Toolkit use: what bars laid over the view cover of it (a navigation
    // stack's toolbar), in points; kept apart from the content inset, which
    // stays the application's.
    const EdgeInsets& barInsets() const { return barInsets_; }
    void setBarInsets(const EdgeInsets& insets);
    // Toolkit use: how far up from the view's bottom edge the on-screen
    // keyboard and its toolbar cover the view, in points; kept apart from the
    // bars' room, which it overlaps rather than adds to.
    double keyboardInset() const { return keyboardInset_; }
    void setKeyboardInset(double inset);
    // The content inset and the room of the bars and the keyboard together,
    // in points: the content may rest clear of them.
    EdgeInsets adjustedContentInset() const;
    // The part of the content on show that no bar nor the keyboard covers
    // (content space).
    Rect unobscuredContentRect() const;
    // The least and greatest content offsets the content rests at (content space).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls as little as needed to show `rect` (content space) clear of
    // the bars and the keyboard, within the limits.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // Moves the content offset by `delta` (content points), kept within the
    // limits. Returns whether the content moved.
    bool scrollWheel(Point delta) override;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Whether a drag moves the content up and down when it fits the view.
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounces) { alwaysBounceVertical_ = bounces; }
    bool isDragging() const { return dragging_; }

    // Pull to refresh: the control sits above the top of the content.
    std::shared_ptr<RefreshControl> refreshControl() const { return refreshControl_; }
    void setRefreshControl(const std::shared_ptr<RefreshControl>& control);
    // How far a finger going down now has to travel downwards for the refresh
    // control to fire when it lifts, in points.
    double pullDistanceToRefresh() const;
    // Toolkit use: moves the content back within the limits, animated.
    void bounceIntoLimits();

    bool interceptsTouch(const Touch& touch) override;
    void didCaptureTouch(const Touch& touch) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;
    void layoutSubviews() override;
    void describe(nlohmann::ordered_json& into) const override;

protected:
    // The part of the content to lay out (content space): the bounds, and
    // while an animated scroll runs, everything it passes over.
    Rect contentRectToLayOut() const;

private:
    // What bars and keyboard cover of the view, in points.
    EdgeInsets coveredInsets() const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    Point clampedOffset(Point offset) const;
    // Past a limit the content follows the finger at half its pace.
    Point rubberBandedOffset(Point offset) const;
    void endDrag();
    // Tells the refresh control how much of its band the content's offset shows.
    void showPull();

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets barInsets_;
    double keyboardInset_ = 0;
    bool scrollEnabled_ = true;
    bool alwaysBounceVertical_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    Point touchDownLocation_;  // window space
    Point dragStartOffset_;    // content space
    std::optional<Rect> passedOver_;
    std::uint64_t scrollAnimation_ = 0;
    std::shared_ptr<RefreshControl> refreshControl_;
};

}  // namespace ui
