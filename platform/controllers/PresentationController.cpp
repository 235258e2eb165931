/*
 * Runs a presentation from start to end: present() lays a container over the window, lets the
 * hooks fill it and move the views, and dismiss() moves them out and drops the container.
 * Subclasses change the hooks while the order of steps and the appearance calls stay here.
 * container_ marks the presentation as shown, and dismissing_ guards against a second dismissal.
 */
#include "platform/controllers/PresentationController.h"

#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace ui {

PresentationController::PresentationController(const std::shared_ptr<ViewController>& presented)
    : presented_(presented) {}

Rect PresentationController::frameOfPresentedViewInContainerView() const {
    return container_ ? container_->bounds() : Rect{};
}

void PresentationController::installViews(View& container, View& presentedView) {
    presentedView.setFrame(frameOfPresentedViewInContainerView());
    container.addSubview(presentedView.sharedAs<View>());
}

// Starts one container height down: in a window 768 high the view begins at y 768, just out of
// sight.
void PresentationController::prepareAppearance(View& presentedView) {
    presentedView.setFrame(frameOfPresentedViewInContainerView().offsetBy(0, container_->bounds().height()));
}

void PresentationController::finishAppearance(View& presentedView) {
    presentedView.setFrame(frameOfPresentedViewInContainerView());
}

void PresentationController::prepareDisappearance(View& presentedView) {
    presentedView.setFrame(frameOfPresentedViewInContainerView().offsetBy(0, container_->bounds().height()));
}

// Does nothing, and does not run `completion`, when the presented controller is gone or the
// presenting view is in no window.
void PresentationController::present(const std::shared_ptr<ViewController>& presenting, bool animated,
                                     std::function<void()> completion) {
    auto presented = presented_.lock();
    Window* window = presenting->view()->window();
    if (!presented || !window) return;
    presenting_ = presenting;
    container_ = View::create(window->bounds());
    container_->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    window->addSubview(container_);
    // Must come before installViews() and hidesPresentingScreen(), whose answers may depend on the
    // style a subclass settles here.
    presentationWillBegin();
    auto presentedView = presented->view();
    installViews(*container_, *presentedView);
    const bool hidesPresenting = hidesPresentingScreen();
    presented->beginAppearanceTransition(true, animated);
    if (hidesPresenting) presenting->beginAppearanceTransition(false, animated);
    // Holds both controllers strongly, so they outlive the animation and each begun appearance
    // transition gets its end call.
    auto done = [presented, presenting, hidesPresenting, completion = std::move(completion)](bool) {
        presented->endAppearanceTransition();
        if (hidesPresenting) presenting->endAppearanceTransition();
        if (completion) completion();
    };
    if (!animated) {
        finishAppearance(*presentedView);
        done(true);
        return;
    }
    prepareAppearance(*presentedView);
    View::animateWithDuration(transitionDuration(), [&] { finishAppearance(*presentedView); }, done);
}

// Returns without running `completion` when nothing is shown or a dismissal is already running.
void PresentationController::dismiss(bool animated, std::function<void()> completion) {
    auto presented = presented_.lock();
    if (dismissing_ || !container_ || !presented) return;
    dismissing_ = true;
    auto presenting = presenting_.lock();
    const bool hidesPresenting = hidesPresentingScreen() && presenting;
    presented->beginAppearanceTransition(false, animated);
    if (hidesPresenting) presenting->beginAppearanceTransition(true, animated);
    // Keeps this object alive until the views are gone, even if its owner lets go meanwhile.
    auto self = sharedAs<PresentationController>();
    auto done = [self, presented, presenting, hidesPresenting, completion = std::move(completion)](bool) {
        // The state is cleared before the end calls and `completion`, so these see no container
        // and isDismissing() false.
        self->container_->removeFromSuperview();
        self->container_.reset();
        self->dismissing_ = false;
        presented->endAppearanceTransition();
        if (hidesPresenting) presenting->endAppearanceTransition();
        if (completion) completion();
    };
    if (!animated) {
        // No leaving state is needed, as the container goes at once.
        done(true);
        return;
    }
    auto presentedView = presented->view();
    View::animateWithDuration(transitionDuration(), [&] { prepareDisappearance(*presentedView); }, done);
}

}  // namespace ui
