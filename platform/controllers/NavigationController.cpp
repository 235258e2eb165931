/*
 * Keeps a stack of screens and slides their views when the top one changes. Pushes, pops and
 * replacements all go through setViewControllers(), which swaps the stack at once and hands over
 * to showTopViewController(); that updates the bars, places the new view and, when on screen,
 * starts the slide. finishTransition() then takes the old view out and ends the appearance calls,
 * whether the slide ran to its end, was skipped or was overtaken by another change. Until the view
 * is loaded, changes are only recorded, and loadView() builds from them.
 */
#include "platform/controllers/NavigationController.h"

#include <algorithm>

#include "platform/lists/ScrollView.h"
#include "platform/views/Animator.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/Toolbar.h"
#include "platform/views/View.h"

namespace ui {

namespace {
// How far the screen below moves left while another slides over it, as a
// share of the width.
constexpr double kUnderlapShare = 0.3;

bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const std::shared_ptr<ViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root) {
    auto navigation = std::make_shared<NavigationController>();
    navigation->setViewControllers({root}, false);
    return navigation;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return viewControllers_.empty() ? nullptr : viewControllers_.back();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    std::erase(controllers, nullptr);
    if (controllers.empty()) return;
    // The old top and the membership test are read before the stack is replaced. From A, B, C,
    // setting A, B is a pop because B was already there; setting A, D is a push.
    auto from = topViewController();
    const bool toWasInStack = contains(viewControllers_, controllers.back());
    for (const auto& controller : controllers) addChildViewController(controller);
    viewControllers_ = std::move(controllers);
    showTopViewController(from, toWasInStack ? Direction::Pop : Direction::Push, animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller || contains(viewControllers_, controller)) return;
    auto controllers = viewControllers_;
    controllers.push_back(controller);
    setViewControllers(std::move(controllers), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (viewControllers_.size() < 2) return nullptr;
    auto popped = viewControllers_.back();
    setViewControllers({viewControllers_.begin(), viewControllers_.end() - 1}, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (viewControllers_.size() < 2) return {};
    // From A, B, C this returns B, C and leaves A.
    std::vector<std::shared_ptr<ViewController>> popped(viewControllers_.begin() + 1, viewControllers_.end());
    setViewControllers({viewControllers_.front()}, animated);
    return popped;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    // Loading the view is what creates the bars; before that the pointer is null.
    view();
    return navigationBar_;
}

std::shared_ptr<Toolbar> NavigationController::toolbar() {
    view();
    return toolbar_;
}

Rect NavigationController::contentFrameFor(const ViewController& controller) {
    Rect b = view()->bounds();
    if (controller.navigationItem()->hidesNavigationBar()) return b;
    return {b.minX(), b.minY() + NavigationBar::kHeight, b.width(), std::max(0.0, b.height() - NavigationBar::kHeight)};
}

Rect NavigationController::toolbarFrame() {
    Rect b = view()->bounds();
    // Hidden, the toolbar starts exactly at the bottom edge and the inset is ignored. Shown, with
    // the bottom edge at 480 and an inset of 216, its lower edge rests at 264.
    double y = toolbarHidden_ ? b.maxY() : b.maxY() - toolbarBottomInset_ - Toolbar::kHeight;
    return {b.minX(), y, b.width(), Toolbar::kHeight};
}

// Screen views come before the navigation bar in the subview order, so inserting at the bar's
// index puts a view above the other screens and below both bars.
std::size_t NavigationController::indexBelowBars() {
    const auto& subviews = view()->subviews();
    return static_cast<std::size_t>(std::find(subviews.begin(), subviews.end(), navigationBar_) - subviews.begin());
}

void NavigationController::loadView() {
    Rect b = Screen::mainScreen().bounds();
    auto root = View::create(b);
    navigationBar_ = std::make_shared<NavigationBar>(Rect(b.minX(), b.minY(), b.width(), NavigationBar::kHeight));
    navigationBar_->setDelegate(sharedAs<NavigationBarDelegate>());
    toolbar_ = std::make_shared<Toolbar>(Rect(b.minX(), b.maxY(), b.width(), Toolbar::kHeight));
    // The bars keep the stack's width between layouts; layout places them.
    navigationBar_->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    toolbar_->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    root->addSubview(navigationBar_);
    root->addSubview(toolbar_);
    // Has to come before toolbarFrame(), contentFrameFor() and indexBelowBars(), which all ask for
    // view().
    setView(root);
    toolbar_->setFrame(toolbarFrame());
    if (auto top = topViewController()) {
        // Taken from the top screen now, because stack changes made before loading leave this flag
        // alone.
        navigationBarHidden_ = top->navigationItem()->hidesNavigationBar();
        navigationBar_->setAlpha(navigationBarHidden_ ? 0 : 1);
        updateBars();
        auto topView = top->view();
        topView->setFrame(contentFrameFor(*top));
        root->insertSubviewAtIndex(topView, indexBelowBars());
        updateBarInsets();
    }
}

void NavigationController::viewDidLayoutSubviews() {
    Rect b = view()->bounds();
    navigationBar_->setFrame({b.minX(), b.minY(), b.width(), NavigationBar::kHeight});
    toolbar_->setFrame(toolbarFrame());
    // Views that move stay where the transition puts them.
    if (auto top = topViewController(); top && !transition_ && top->isViewLoaded())
        top->view()->setFrame(contentFrameFor(*top));
    updateBarInsets();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childViewControllersForAppearance() const {
    if (auto top = topViewController()) return {top};
    return {};
}

void NavigationController::navigationBarDidTapBackButton(NavigationBar&) { popViewControllerAnimated(true); }

void NavigationController::topViewControllerToolbarItemsChanged() {
    // The toolbar is null until the view is loaded; loadView() then picks up the items through
    // updateBars().
    if (toolbar_) toolbar_->setItems(topViewController()->toolbarItems());
}

// Needs the bars to exist and the stack to be non-empty, since the top screen is used unchecked.
void NavigationController::updateBars() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (const auto& controller : viewControllers_) items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items));
    toolbar_->setItems(topViewController()->toolbarItems());
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
    if (hidden == toolbarHidden_) return;
    toolbarHidden_ = hidden;
    // Before loading only the flag is kept; loadView() places the toolbar by it.
    if (!isViewLoaded()) return;
    auto toolbar = toolbar_;
    const Rect frame = toolbarFrame();
    // The block captures locals by reference, so it has to run before this method returns.
    if (animated) View::animateWithDuration(kBarDuration, [&] { toolbar->setFrame(frame); });
    else toolbar->setFrame(frame);
    updateBarInsets();
}

void NavigationController::setToolbarBottomInset(double inset) {
    if (inset == toolbarBottomInset_) return;
    toolbarBottomInset_ = inset;
    if (!isViewLoaded()) return;
    toolbar_->setFrame(toolbarFrame());
    updateBarInsets();
}

void NavigationController::updateBarInsets() {
    auto top = topViewController();
    // The inset below is 0 while the toolbar is hidden, as it then begins where the content ends.
    // Shown, it is the toolbar's height plus any lift, so the last rows can also scroll clear of a
    // lifted toolbar.
    if (!top || !top->isViewLoaded()) return;
    if (auto* scroll = dynamic_cast<ScrollView*>(top->view().get()))
        scroll->setBarInsets({0, 0, std::max(0.0, contentFrameFor(*top).maxY() - toolbarFrame().minY()), 0});
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (hidden == navigationBarHidden_) return;
    navigationBarHidden_ = hidden;
    // Alpha 0 takes the bar out of painting and of hit testing.
    auto bar = navigationBar_;
    // Takes as long as the slide of the screens, so bar and screens change together.
    if (animated) View::animateWithDuration(kTransitionDuration, [&] { bar->setAlpha(hidden ? 0 : 1); });
    else bar->setAlpha(hidden ? 0 : 1);
}

void NavigationController::removeChildrenNotInStack() {
    // Copy: removal changes the list.
    auto children = childViewControllers();
    for (const auto& child : children)
        if (!contains(viewControllers_, child)) child->removeFromParentViewController();
}

void NavigationController::showTopViewController(const std::shared_ptr<ViewController>& from, Direction direction,
                                                 bool animated) {
    // The stack already holds its new screens here, so finishing the earlier move leaves the old
    // screen's view in place if that screen is on top again.
    finishTransition();
    auto to = topViewController();
    if (!isViewLoaded()) {
        // The view is built with the stack as it is then.
        removeChildrenNotInStack();
        return;
    }
    updateBars();
    const bool onScreen = isAppearing();
    setNavigationBarHidden(to->navigationItem()->hidesNavigationBar(), animated && onScreen);
    // Only screens below the top can have changed, so the back button may differ but no view has
    // to move.
    if (from == to) {
        removeChildrenNotInStack();
        return;
    }
    auto toView = to->view();
    if (onScreen) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    // A loaded view may lie outside this stack's view; only one inside it can slide away.
    const bool fromShown = fromView && fromView->superview() == view().get();
    // With the old view, the bar and the toolbar as subviews, the bar's index is 1: a push inserts
    // at 1, over the old view, and a pop at 0, under it.
    const bool push = direction == Direction::Push;
    // A pushed view comes over the one shown, a popped one from under it.
    view()->insertSubviewAtIndex(toView, push || !fromShown ? indexBelowBars() : indexBelowBars() - 1);
    const Rect toFrame = contentFrameFor(*to);
    updateBarInsets();
    // Recorded even without animation, so finishTransition() does the same cleanup either way.
    transition_ = Transition{from, to};
    if (!animated || !onScreen || !fromShown) {
        toView->setFrame(toFrame);
        finishTransition();
        return;
    }
    const double width = view()->bounds().width();
    const Rect fromFrame = fromView->frame();
    // Counted before the views move, so a transition this one takes over
    // from cannot finish this one.
    const unsigned count = ++transitionCount_;
    // The animation may outlast the stack, so its completion must not keep the stack alive.
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    // At width 320 a push starts the new view 320 to the right, while the old one ends 96 to the
    // left. A pop starts the new view 96 to the left and sends the old one 320 to the right.
    toView->setFrame(toFrame.offsetBy(push ? width : -width * kUnderlapShare, 0));
    Animator::shared().animate(
        kTransitionDuration,
        [&] {
            toView->setFrame(toFrame);
            fromView->setFrame(fromFrame.offsetBy(push ? -width * kUnderlapShare : width, 0));
        },
        [weakSelf, count](bool) {
            auto self = weakSelf.lock();
            if (self && self->transitionCount_ == count) self->finishTransition();
        },
        slidesOnDevicePixels_);
}

void NavigationController::finishTransition() {
    if (!transition_) return;
    // Emptied before the calls below, since they can run screen code that changes the stack and so
    // comes back here.
    Transition transition = std::move(*transition_);
    transition_.reset();
    if (transition.from && transition.from != topViewController() && transition.from->isViewLoaded()) {
        auto fromView = transition.from->view();
        fromView->removeFromSuperview();
        // The toolbar covers it no more; it gets its room again when back on top.
        if (auto* scroll = dynamic_cast<ScrollView*>(fromView.get())) scroll->setBarInsets({});
    }
    if (transition.from) transition.from->endAppearanceTransition();
    transition.to->endAppearanceTransition();
    // Comes after the appearance calls, as a leaving screen may still ask for its navigation
    // controller in them.
    removeChildrenNotInStack();
}

}  // namespace ui
