#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/controllers/ViewController.h"
#include "platform/core/Geometry.h"
#include "platform/views/NavigationBar.h"

namespace ui {

class Toolbar;

// A stack of screens, bottom to top, showing the top one. Its view holds the
// top screen's view, a navigation bar along the top (title of the top
// screen, a back button titled for the screen below it, which pops) and a
// toolbar along the bottom showing the top screen's toolbar items, hidden
// until asked for.
//
// A pushed screen slides in from the right over the one below, which moves
// a little to the left; a popped one slides out to the right. The stack
// changes at once; the views move on the run loop's clock. The screens get
// their appearance calls in the platform's order: the leaving screen's
// viewWillDisappear, the coming screen's viewWillAppear, then, once the
// views are in place, viewDidDisappear and viewDidAppear. A screen taken off
// the stack keeps its navigationController() until then. Another change of
// the stack while views still move finishes the running one first. While
// the stack is not on screen its changes show at once, without calls.
//
// Layout: a screen's view fills the stack's view below the navigation bar,
// or the whole of it when the screen's navigation item hides the bar. The
// toolbar slides over the bottom of the screen's view; a top screen whose
// root view scrolls (a table) gets what the toolbar covers as bar insets, so
// its last rows scroll clear of the toolbar.
class NavigationController : public ViewController, public NavigationBarDelegate {
public:
    static constexpr double kTransitionDuration = 0.35;
    // Showing or hiding the toolbar or the navigation bar on its own.
    static constexpr double kBarDuration = 0.33;

    NavigationController() = default;
    static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return viewControllers_; }
    std::shared_ptr<ViewController> topViewController() const;

    // Replaces the stack; an empty list changes nothing. The move is a push
    // when the new top was not in the stack, else a pop.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Returns the screen taken off, or null when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Returns the screens taken off, bottom to top.
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    // Whether a push or a pop slides the screens on whole device pixels
    // (on by default): their origins are rounded to the pixel grid in every
    // frame, so the screen copies their kept pixels rather than drawing them
    // again (KeptLayer), and a frame costs the same however much they hold.
    // Off, the screens slide by fractions of a pixel and each frame draws
    // them.
    bool slidesOnDevicePixels() const { return slidesOnDevicePixels_; }
    void setSlidesOnDevicePixels(bool onPixels) { slidesOnDevicePixels_ = onPixels; }

    // The bars (loading the view first).
    std::shared_ptr<NavigationBar> navigationBar();
    std::shared_ptr<Toolbar> toolbar();
    // Whether the top screen's item hides the navigation bar.
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated);
    // How far above the bottom edge of the stack's view the shown toolbar
    // rests, in points; 0 unless the keyboard manager lifts it above the
    // keyboard. Moves the toolbar at once (inside an animation block,
    // animated); a hidden toolbar stays below the edge.
    double toolbarBottomInset() const { return toolbarBottomInset_; }
    void setToolbarBottomInset(double inset);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void navigationBarDidTapBackButton(NavigationBar& bar) override;

    // Toolkit use: the top screen set new toolbar items.
    void topViewControllerToolbarItemsChanged();

protected:
    // The top screen appears and disappears with the stack.
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;

private:
    enum class Direction { Push, Pop };
    struct Transition {
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
    };

    void showTopViewController(const std::shared_ptr<ViewController>& from, Direction direction, bool animated);
    void finishTransition();
    void removeChildrenNotInStack();
    void updateBars();
    void setNavigationBarHidden(bool hidden, bool animated);
    // A top screen whose root view scrolls gets the room the toolbar covers
    // of it as bar insets, so its content can come clear of the toolbar.
    void updateBarInsets();
    // Own space of the stack's view.
    Rect contentFrameFor(const ViewController& controller);
    Rect toolbarFrame();
    std::size_t indexBelowBars();

    std::vector<std::shared_ptr<ViewController>> viewControllers_;
    std::shared_ptr<NavigationBar> navigationBar_;
    std::shared_ptr<Toolbar> toolbar_;
    bool navigationBarHidden_ = false;
    bool toolbarHidden_ = true;
    double toolbarBottomInset_ = 0;
    std::optional<Transition> transition_;
    unsigned transitionCount_ = 0;
    bool slidesOnDevicePixels_ = true;
};

}  // namespace ui
