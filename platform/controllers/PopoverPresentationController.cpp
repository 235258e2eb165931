/*
 * Chooses between a bubble and the inherited full-screen presentation, places the bubble beside
 * its anchor, and builds and fades its views. presentationWillBegin() settles style_ first; the
 * later hooks branch on it and hand over to the base class when it is not Popover. For a popover,
 * place() works out popoverFrame_, arrowDirection_ and arrowTip_ in container space, and
 * installViews() then builds the bubble from them, so that order must hold.
 */
#include "platform/controllers/PopoverPresentationController.h"

#include <algorithm>
#include <vector>

#include "platform/controllers/DimmingView.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

namespace {
namespace Arrow = PopoverArrowDirectionFlag;

// `value` kept within [low, high]; the middle when the range is empty.
double clampTo(double value, double low, double high) {
    // std::clamp is undefined when low exceeds high. A body 30 wide at x 100 gives the tip the
    // range 126 to 104, so it lands at 115, the body's middle.
    if (low > high) return (low + high) / 2;
    return std::clamp(value, low, high);
}

Rect inContainer(const View& container, const View& view, const Rect& rect) {
    return container.convertRectFromView(view.convertRectToView(rect, nullptr), nullptr);
}
}  // namespace

// The bar button item wins over the source view. An anchor whose view is in no window is passed
// over, as its position there would mean nothing.
Rect PopoverPresentationController::anchorRect() const {
    auto container = containerView();
    if (auto item = barButtonItem_.lock())
        if (auto view = item->view(); view && view->window()) return inContainer(*container, *view, view->bounds());
    if (auto source = sourceView_.lock(); source && source->window())
        return inContainer(*container, *source, sourceRect_.value_or(source->bounds()));
    // Without an anchor the popover points at the middle of the window.
    return {container->bounds().center(), Size{}};
}

// Measures the room on each permitted side, picks one, then derives the frame and the tip from it.
// Runs after the delegate has had its chance to set the anchor and directions.
void PopoverPresentationController::place() {
    // The anchor's button may not have been laid out yet.
    if (Window* window = containerView()->window()) window->layoutIfNeeded();
    const Rect area = containerView()->bounds().insetBy(kWindowMargin, kWindowMargin);
    const Rect anchor = anchorRect();
    Size wanted = presentedViewController()->preferredContentSize();
    // One missing dimension replaces both: 300 by 0 becomes 320 by 480.
    if (wanted.width <= 0 || wanted.height <= 0) wanted = kDefaultContentSize;
    const double arrow = PopoverView::kArrowHeight;
    // A mask without a known direction counts as Any, so `sides` is never empty and the
    // max_element result below can be dereferenced.
    const PopoverArrowDirection permitted =
        (permittedArrowDirections_ & Arrow::Any) ? permittedArrowDirections_ : Arrow::Any;

    // Room for the body alone; the arrow's height is already taken off.
    struct Side {
        PopoverArrowDirection direction;
        Size room;
    };
    std::vector<Side> sides;
    // This order is the order of preference, since find_if below takes the first side that fits.
    for (PopoverArrowDirection direction : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right}) {
        if (!(permitted & direction)) continue;
        Size room;
        // Arrow up means the body hangs below the anchor: with the anchor's bottom at 100 and the
        // area's at 760, 647 points remain.
        if (direction == Arrow::Up) room = {area.width(), area.maxY() - anchor.maxY() - arrow};
        else if (direction == Arrow::Down) room = {area.width(), anchor.minY() - arrow - area.minY()};
        else if (direction == Arrow::Left) room = {area.maxX() - anchor.maxX() - arrow, area.height()};
        else room = {anchor.minX() - arrow - area.minX(), area.height()};
        // An anchor near or past the edge would give negative room; zero keeps the areas compared
        // below meaningful.
        sides.push_back({direction, {std::max(0.0, room.width), std::max(0.0, room.height)}});
    }
    auto fitted = [&](const Side& side) {
        return Size{std::min(wanted.width, side.room.width), std::min(wanted.height, side.room.height)};
    };
    // Exact comparison works here because std::min hands back the wanted value unchanged when it
    // fits.
    auto chosen = std::find_if(sides.begin(), sides.end(), [&](const Side& side) { return fitted(side) == wanted; });
    if (chosen == sides.end())
        chosen = std::max_element(sides.begin(), sides.end(), [&](const Side& a, const Side& b) {
            // Compares the shrunken body, not the raw room. Wanting 320 by 480, a side of 1008 by
            // 300 yields 320 by 300 and one of 200 by 752 yields 200 by 480; both are 96000, and a
            // tie keeps the earlier side.
            Size fa = fitted(a), fb = fitted(b);
            return fa.width * fa.height < fb.width * fb.height;
        });
    const Size size = fitted(*chosen);
    arrowDirection_ = chosen->direction;

    // The body lies beside the anchor, centred on it where the window allows;
    // the tip stays clear of the body's rounded corners.
    const double inset = PopoverView::kCornerRadius + PopoverView::kArrowBase / 2;
    Point tip;
    if (arrowDirection_ == Arrow::Up || arrowDirection_ == Arrow::Down) {
        // With the anchor's middle at 1000, a width of 320 and an area from 8 to 1016, x is held
        // to 696 and the tip to 990, so the arrow may point slightly off the middle.
        double x = clampTo(anchor.midX() - size.width / 2, area.minX(), area.maxX() - size.width);
        tip = {clampTo(anchor.midX(), x + inset, x + size.width - inset),
               arrowDirection_ == Arrow::Up ? anchor.maxY() : anchor.minY()};
        // The frame includes the arrow and touches the anchor. Arrow down, anchor top at 500 and
        // height 300: y is 187 and the frame, 313 high, ends at 500.
        double y = arrowDirection_ == Arrow::Up ? anchor.maxY() : anchor.minY() - arrow - size.height;
        popoverFrame_ = {x, y, size.width, size.height + arrow};
    } else {
        double y = clampTo(anchor.midY() - size.height / 2, area.minY(), area.maxY() - size.height);
        tip = {arrowDirection_ == Arrow::Left ? anchor.maxX() : anchor.minX(),
               clampTo(anchor.midY(), y + inset, y + size.height - inset)};
        double x = arrowDirection_ == Arrow::Left ? anchor.maxX() : anchor.minX() - arrow - size.width;
        popoverFrame_ = {x, y, size.width + arrow, size.height};
    }
    arrowTip_ = tip;
}

// Starts afresh each time, so a style adapted or a bubble built for an earlier presentation does
// not carry over.
void PopoverPresentationController::presentationWillBegin() {
    style_ = ModalPresentationStyle::Popover;
    popoverView_.reset();
    auto delegate = delegate_.lock();
    // A width of exactly 600 still counts as wide.
    if (containerView()->bounds().width() < kNarrowScreenWidth) {
        auto adapted = delegate ? delegate->adaptivePresentationStyleForPresentationController(*this)
                                : ModalPresentationStyle::FullScreen;
        if (adapted != ModalPresentationStyle::None) style_ = ModalPresentationStyle::FullScreen;
    }
    if (style_ != ModalPresentationStyle::Popover) return;
    if (delegate) delegate->prepareForPopoverPresentation(*this);
    place();
}

// The body without its arrow, moved from the bubble's space to the container's; empty until
// installViews() has made the bubble.
Rect PopoverPresentationController::frameOfPresentedViewInContainerView() const {
    if (style_ != ModalPresentationStyle::Popover) return PresentationController::frameOfPresentedViewInContainerView();
    if (!popoverView_) return {};
    return popoverView_->bodyFrame().offsetBy(popoverFrame_.minX(), popoverFrame_.minY());
}

// The dimming view goes in first so that the bubble lies above it and only taps outside the bubble
// reach its handler.
void PopoverPresentationController::installViews(View& container, View& presentedView) {
    if (style_ != ModalPresentationStyle::Popover) return PresentationController::installViews(container, presentedView);
    dimmingView_ = DimmingView::create(container.bounds());
    dimmingView_->setBackgroundColor(kDimmingColor);
    // Weak, because this object holds the dimming view, which holds the handler; a strong
    // reference would keep both alive.
    std::weak_ptr<PopoverPresentationController> weakSelf = sharedAs<PopoverPresentationController>();
    dimmingView_->setTapHandler([weakSelf] {
        if (auto self = weakSelf.lock()) self->userRequestedDismissal();
    });
    container.addSubview(dimmingView_);
    const Point tip = *arrowTip_;
    // The bubble wants the tip in its own space: tip (990, 100) in a frame at (696, 100) becomes
    // (294, 0).
    popoverView_ = std::make_shared<PopoverView>(popoverFrame_, arrowDirection_,
                                                 Point{tip.x - popoverFrame_.minX(), tip.y - popoverFrame_.minY()});
    container.addSubview(popoverView_);
    presentedView.setFrame(popoverView_->contentView()->bounds());
    popoverView_->contentView()->addSubview(presentedView.sharedAs<View>());
}

void PopoverPresentationController::prepareAppearance(View& presentedView) {
    if (style_ != ModalPresentationStyle::Popover) return PresentationController::prepareAppearance(presentedView);
    popoverView_->setAlpha(0);
    dimmingView_->setAlpha(0);
}

// Also runs without animation, when prepareAppearance() is skipped, so it must set the whole shown
// state by itself.
void PopoverPresentationController::finishAppearance(View& presentedView) {
    if (style_ != ModalPresentationStyle::Popover) return PresentationController::finishAppearance(presentedView);
    popoverView_->setAlpha(1);
    dimmingView_->setAlpha(1);
}

// Only fades; dismiss() removes both views along with the container.
void PopoverPresentationController::prepareDisappearance(View& presentedView) {
    if (style_ != ModalPresentationStyle::Popover) return PresentationController::prepareDisappearance(presentedView);
    popoverView_->setAlpha(0);
    dimmingView_->setAlpha(0);
}

double PopoverPresentationController::transitionDuration() const {
    return style_ == ModalPresentationStyle::Popover ? kFadeDuration : PresentationController::transitionDuration();
}

// Ignored when full screen, when not shown, and during a running dismissal, so a second tap while
// fading does nothing.
void PopoverPresentationController::userRequestedDismissal() {
    if (style_ != ModalPresentationStyle::Popover || isDismissing() || !containerView()) return;
    if (auto presented = presentedViewController()) presented->dismissViewControllerAnimated(true);
}

}  // namespace ui
