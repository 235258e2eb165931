/*
 * Runs a screen's life: loading its view, its place in a tree of controllers, its appearance
 * calls, and the presenting and dismissing of another screen above it. The view is made on first
 * request, and an appearance transition forces that load. Parents own their children, which point
 * back with a raw pointer, so both ends of the link change together. Presentation goes through the
 * outermost parent, which owns the presented controller while that one refers back weakly; the
 * animation itself is left to the presentation controller. Appearance calls come in begin and end
 * pairs, passed down the tree after the controller's own.
 */
#include "platform/controllers/ViewController.h"

#include <algorithm>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/controllers/PresentationController.h"
#include "platform/template/Storyboard.h"
#include "platform/template/StoryboardSegueTemplate.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"

namespace ui {

// Made here so that setTitle can use the item without a null test.
ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

// The view and the children may outlive this controller through other owners, so their raw
// pointers back to it are cleared. A view that has since been given to another controller keeps
// that link.
ViewController::~ViewController() {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        // Reached when loadView set no view, for example with no storyboard. The view is in place
        // before viewDidLoad runs, so a call to view() from there returns it instead of loading
        // again.
        if (!view_) setView(View::create(Screen::mainScreen().bounds()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(const std::shared_ptr<View>& view) {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    if (auto board = storyboard()) board->loadViewForController(*this);
}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_->setTitle(title);
}

void ViewController::setStoryboardScene(const std::shared_ptr<Storyboard>& storyboard, std::string sceneId) {
    storyboard_ = storyboard;
    sceneId_ = std::move(sceneId);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself.
    for (ViewController* parent = parent_; parent; parent = parent->parent_)
        if (auto* navigation = dynamic_cast<NavigationController*>(parent))
            return navigation->sharedAs<NavigationController>();
    return nullptr;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    toolbarItems_ = std::move(items);
    if (auto navigation = navigationController(); navigation && navigation->topViewController().get() == this)
        navigation->topViewControllerToolbarItemsChanged();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    // Leaving the old parent first keeps a controller in one parent's list at a time.
    child->removeFromParentViewController();
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    ViewController* parent = parent_;
    if (!parent) return;
    // Cleared before the erase, which may release the last reference and destroy this controller;
    // no member is touched after that.
    parent_ = nullptr;
    auto& siblings = parent->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; }),
                   siblings.end());
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style) {
    if (style == modalPresentationStyle_) return;
    modalPresentationStyle_ = style;
    // A presentation under way keeps its controller; the next one gets one of the new style.
    if (!presenting_.lock()) presentationController_.reset();
}

std::shared_ptr<PresentationController> ViewController::makePresentationController() {
    auto self = sharedAs<ViewController>();
    // Every style but Popover gets the full-screen controller here, Custom included; a subclass
    // overrides this method to supply its own.
    if (modalPresentationStyle_ == ModalPresentationStyle::Popover)
        return std::make_shared<PopoverPresentationController>(self);
    return std::make_shared<PresentationController>(self);
}

std::shared_ptr<PresentationController> ViewController::presentationController() {
    // Kept after the first call, so an anchor or delegate set on it beforehand is still there when
    // the screen is presented.
    if (!presentationController_) presentationController_ = makePresentationController();
    return presentationController_;
}

std::shared_ptr<PopoverPresentationController> ViewController::popoverPresentationController() {
    if (modalPresentationStyle_ != ModalPresentationStyle::Popover) return nullptr;
    return std::dynamic_pointer_cast<PopoverPresentationController>(presentationController());
}

ViewController& ViewController::presentationContext() {
    ViewController* context = this;
    while (context->parent_) context = context->parent_;
    return *context;
}

const ViewController& ViewController::presentationContext() const {
    return const_cast<ViewController*>(this)->presentationContext();
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return presentationContext().presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    return presentationContext().presenting_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    ViewController& context = presentationContext();
    // A controller that is already presented, or is a child of another, is refused too. A refused
    // call drops `completion` without running it.
    if (!controller || context.presented_ || controller->presenting_.lock() || controller->parent_) return;
    // isViewLoaded comes first because view() would otherwise load the view just to find it has no
    // window.
    if (!context.isViewLoaded() || !context.view()->window()) return;
    auto presenting = context.sharedAs<ViewController>();
    context.presented_ = controller;
    controller->presenting_ = presenting;
    controller->presentationController()->present(presenting, animated, std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    ViewController& context = presentationContext();
    auto presented = context.presented_;
    if (!presented) {
        // The presenter's presented_ is this context, so the call made there takes the path below
        // and dismisses this screen.
        if (auto presenting = context.presenting_.lock()) presenting->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    auto presentation = presented->presentationController();
    // A second request during the animation is ignored, and its `completion` never runs.
    if (presentation->isDismissing()) return;
    // What the presented screen presented in turn goes at once, beneath the animation.
    if (presented->presentedViewController()) presented->dismissViewControllerAnimated(false);
    std::weak_ptr<ViewController> weakContext = context.sharedAs<ViewController>();
    // The lambda holds the presented controller until its views are gone, but the presenter only
    // weakly. Both links are cleared before `completion` runs, so it can present another screen
    // from the same context.
    presentation->dismiss(animated, [weakContext, presented, completion = std::move(completion)] {
        if (auto holder = weakContext.lock(); holder && holder->presented_ == presented) holder->presented_.reset();
        presented->presenting_.reset();
        if (completion) completion();
    });
}

bool ViewController::performSegueWithIdentifier(const std::string& identifier, const std::shared_ptr<Object>& sender) {
    // Copy: performing may load views, which adds their segues.
    auto segues = segueTemplates_;
    for (const auto& segue : segues) {
        // The first match wins; a later segue with the same identifier is not performed.
        if (segue->identifier() != identifier) continue;
        segue->perform(sender);
        return true;
    }
    return false;
}

void ViewController::addSegueTemplate(std::shared_ptr<StoryboardSegueTemplate> segue) {
    segueTemplates_.push_back(std::move(segue));
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Repeated requests in one direction are dropped, but a reversal midway is accepted: Appearing
    // then begin(false) gives Disappearing, and the next end calls viewDidDisappear with no
    // viewDidAppear between.
    if (appearing == isAppearing()) return;
    if (appearing) view();
    // Set before the callbacks, so isAppearing() already gives the new answer inside
    // viewWillAppear and viewWillDisappear.
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (appearing) viewWillAppear(animated);
    else viewWillDisappear(animated);
    for (const auto& child : childViewControllersForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // No transition is open, so an unmatched end stops here and is not passed to the children.
        return;
    }
    for (const auto& child : childViewControllersForAppearance()) child->endAppearanceTransition();
}

Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

std::vector<KeyCommand> ViewController::keyCommands() {
    // Tests the field rather than calling presentationController(), which would create one. The
    // command captures a raw `this`, so it must not be run after the controller is gone.
    if (!presentingViewController() || !presentationController_) return {};
    return {{{"escape"}, [this] { presentationController_->userRequestedDismissal(); }}};
}

}  // namespace ui
