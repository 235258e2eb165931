/*
 * Centres an alert's box in its container and fades it together with a dimming view.
 * installViews() has to run before the appearance steps, since setShown() uses the dimming view
 * created there. A request to dismiss is passed on to the alert, which picks the action.
 */
#include "platform/controllers/AlertPresentationController.h"

#include "platform/controllers/AlertController.h"
#include "platform/controllers/DimmingView.h"

namespace ui {

Rect AlertPresentationController::frameOfPresentedViewInContainerView() const {
    auto container = containerView();
    auto presented = presentedViewController();
    if (!container || !presented) return {};
    Size size = presented->preferredContentSize();
    // A 270 by 141 box in a 320 by 480 container lands at x = 25, y = 169.5.
    Point middle = container->bounds().center();
    return {middle.x - size.width / 2, middle.y - size.height / 2, size.width, size.height};
}

void AlertPresentationController::userRequestedDismissal() {
    if (!containerView() || isDismissing()) return;
    if (auto alert = std::dynamic_pointer_cast<AlertController>(presentedViewController())) alert->chooseEscapeAction();
}

void AlertPresentationController::installViews(View& container, View& presentedView) {
    // Goes in first so that what the base class adds lies above it. With no tap handler set, it
    // takes touches and does nothing with them.
    dimmingView_ = DimmingView::create(container.bounds());
    dimmingView_->setBackgroundColor(kDimmingColor);
    container.addSubview(dimmingView_);
    PresentationController::installViews(container, presentedView);
}

void AlertPresentationController::setShown(View& presentedView, bool shown) {
    dimmingView_->setAlpha(shown ? 1 : 0);
    presentedView.setAlpha(shown ? 1 : 0);
}

void AlertPresentationController::prepareAppearance(View& presentedView) { setShown(presentedView, false); }

void AlertPresentationController::finishAppearance(View& presentedView) { setShown(presentedView, true); }

void AlertPresentationController::prepareDisappearance(View& presentedView) { setShown(presentedView, false); }

}  // namespace ui
