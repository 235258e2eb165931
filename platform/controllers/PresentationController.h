#pragma once

#include <functional>
#include <memory>

#include "platform/controllers/ViewController.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

namespace ui {

class PresentationController;
class View;

// Asked how a presentation adapts to a narrow (phone-sized) screen.
class AdaptivePresentationControllerDelegate {
public:
    virtual ~AdaptivePresentationControllerDelegate() = default;
    // The style to show the presentation in on a narrow screen; None keeps
    // the style asked for. The default adapts to full screen.
    virtual ModalPresentationStyle adaptivePresentationStyleForPresentationController(PresentationController&) {
        return ModalPresentationStyle::FullScreen;
    }
};

// Shows a presented controller above the screen of its presenting one, in a
// container view laid over the presenting screen's window, and takes it
// away again; both move on the run loop's clock. This one presents full
// screen: the presented view covers the window, sliding up from the bottom
// edge and back down, and the presenting screen gets its disappearance calls
// (the other styles leave it showing). Subclasses show the other styles.
class PresentationController : public Object {
public:
    static constexpr double kFullScreenDuration = 0.35;

    // The presented controller owns its presentation controller.
    explicit PresentationController(const std::shared_ptr<ViewController>& presented);

    std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    // The style shown, once a presentation began (popovers may adapt).
    virtual ModalPresentationStyle presentationStyle() const { return ModalPresentationStyle::FullScreen; }
    // The view holding the presentation while it is shown; its frame is the
    // window's bounds, so its space is the window's. Null otherwise.
    std::shared_ptr<View> containerView() const { return container_; }
    // Where the presented view lies, in the container view's space.
    virtual Rect frameOfPresentedViewInContainerView() const;

    // The user asked to leave the presentation without choosing: a tap
    // outside it, or the Escape key. A full-screen presentation stays.
    virtual void userRequestedDismissal() {}

    // Toolkit use (ViewController): show over `presenting`'s window, and take
    // away. `completion` runs when the views came to rest.
    void present(const std::shared_ptr<ViewController>& presenting, bool animated, std::function<void()> completion);
    void dismiss(bool animated, std::function<void()> completion);
    bool isDismissing() const { return dismissing_; }

protected:
    // Decides how to show, before any view is made.
    virtual void presentationWillBegin() {}
    // Puts the presented view (and any chrome around it) into the container.
    virtual void installViews(View& container, View& presentedView);
    // The state the views start from when the presentation is animated.
    virtual void prepareAppearance(View& presentedView);
    // The shown state (inside the animation block when animated).
    virtual void finishAppearance(View& presentedView);
    // The state the views leave in (inside the animation block).
    virtual void prepareDisappearance(View& presentedView);
    virtual double transitionDuration() const { return kFullScreenDuration; }
    // Whether the presenting screen disappears beneath the presentation.
    virtual bool hidesPresentingScreen() const { return true; }

private:
    std::weak_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> container_;
    bool dismissing_ = false;
};

}  // namespace ui
