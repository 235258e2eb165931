#pragma once

#include <memory>
#include <optional>

#include "platform/controllers/PopoverView.h"
#include "platform/controllers/PresentationController.h"

namespace ui {

class BarButtonItem;
class DimmingView;
class PopoverPresentationController;

// Asked about a popover before it shows, and how it adapts to a narrow screen.
class PopoverPresentationControllerDelegate : public AdaptivePresentationControllerDelegate {
public:
    // Before the popover shows: the place to set its anchor and arrow directions.
    virtual void prepareForPopoverPresentation(PopoverPresentationController&) {}
};

// Presents a controller in a popover: a bubble beside its anchor (a bar
// button item, or a rectangle of a source view) with an arrow pointing at
// the anchor's middle. The popover's content has the presented controller's
// preferred content size (a default when that is zero), made smaller where
// the window has no room. The arrow sits on the first side the permitted
// directions allow, in the order up, down, left, right, on which the
// content fits (else on the side with the most room).
//
// On a narrow screen (less than 600 points wide) the delegate is asked for
// the adaptive style first: None keeps the popover, any other answer (and
// no delegate) presents full screen. The delegate is then asked to prepare
// the popover, which it only is when one is shown.
//
// A tap outside the popover, or Escape, dismisses it; the tap reaches
// nothing else and the content is told nothing beyond its disappearance.
// The popover fades in and out; the presenting screen stays showing.
class PopoverPresentationController : public PresentationController {
public:
    static constexpr double kFadeDuration = 0.2;
    static constexpr double kNarrowScreenWidth = 600;
    static constexpr Size kDefaultContentSize{320, 480};
    // Room kept free between the popover and the window's edges.
    static constexpr double kWindowMargin = 8;
    // A light shade over the screen beneath, so the white bubble and its
    // arrow stand out on a white screen.
    static inline const Color kDimmingColor = Color(0, 0, 0, 0.12);

    using PresentationController::PresentationController;

    void setDelegate(std::weak_ptr<PopoverPresentationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<BarButtonItem> barButtonItem() const { return barButtonItem_.lock(); }
    void setBarButtonItem(const std::shared_ptr<BarButtonItem>& item) { barButtonItem_ = item; }
    std::shared_ptr<View> sourceView() const { return sourceView_.lock(); }
    void setSourceView(const std::shared_ptr<View>& view) { sourceView_ = view; }
    // In the source view's own space; unset, the source view's bounds.
    void setSourceRect(const Rect& rect) { sourceRect_ = rect; }
    PopoverArrowDirection permittedArrowDirections() const { return permittedArrowDirections_; }
    void setPermittedArrowDirections(PopoverArrowDirection directions) { permittedArrowDirections_ = directions; }

    // The side of the arrow last shown; Unknown before a popover showed.
    PopoverArrowDirection arrowDirection() const { return arrowDirection_; }
    // Where the tip of the arrow last shown lies, in the container view's
    // space (the window's).
    std::optional<Point> arrowTip() const { return arrowTip_; }
    // The bubble while a popover is shown, else null.
    std::shared_ptr<PopoverView> popoverView() const { return containerView() ? popoverView_ : nullptr; }

    ModalPresentationStyle presentationStyle() const override { return style_; }
    Rect frameOfPresentedViewInContainerView() const override;
    void userRequestedDismissal() override;

protected:
    void presentationWillBegin() override;
    void installViews(View& container, View& presentedView) override;
    void prepareAppearance(View& presentedView) override;
    void finishAppearance(View& presentedView) override;
    void prepareDisappearance(View& presentedView) override;
    double transitionDuration() const override;
    bool hidesPresentingScreen() const override { return style_ != ModalPresentationStyle::Popover; }

private:
    // The anchor in the container view's space.
    Rect anchorRect() const;
    void place();

    std::weak_ptr<PopoverPresentationControllerDelegate> delegate_;
    std::weak_ptr<BarButtonItem> barButtonItem_;
    std::weak_ptr<View> sourceView_;
    std::optional<Rect> sourceRect_;
    PopoverArrowDirection permittedArrowDirections_ = PopoverArrowDirectionFlag::Any;
    ModalPresentationStyle style_ = ModalPresentationStyle::Popover;
    PopoverArrowDirection arrowDirection_ = PopoverArrowDirectionFlag::Unknown;
    std::optional<Point> arrowTip_;
    Rect popoverFrame_;  // container space
    std::shared_ptr<PopoverView> popoverView_;
    std::shared_ptr<DimmingView> dimmingView_;
};

}  // namespace ui
