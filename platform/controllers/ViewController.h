#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/views/Responder.h"

namespace ui {

class BarButtonItem;
class NavigationController;
class NavigationItem;
class PopoverPresentationController;
class PresentationController;
class Storyboard;
class StoryboardSegue;
class StoryboardSegueTemplate;
class View;

// How a presented controller is shown.
enum class ModalPresentationStyle {
    FullScreen,  // covers the screen, sliding up from the bottom edge
    Popover,     // a bubble beside an anchor, its arrow pointing at it
    Custom,      // as the controller's own presentation controller shows it (alerts)
    None,        // as an adaptive style: no adaptation, the style asked for stays
};

// Manages one screen: its root view, loaded on first use (from its template
// scene when it came from a template: views built, outlets connected, then
// viewDidLoad), and the calls around its showing. A controller may hold
// child controllers (a navigation controller holds its stack) and may present
// one other controller above its screen.
//
// Appearance: viewWillAppear and viewDidAppear come around each showing,
// viewWillDisappear and viewDidDisappear around each hiding, in that order,
// always after viewDidLoad. A child gets them with its parent, unless the
// parent (a navigation controller) manages them itself.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;

    // The root view, loading it first if needed.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(const std::shared_ptr<View>& view);

    // Builds the root view; the default takes it from the template scene, or
    // makes a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // After the root view laid out its subviews (it was resized, or views
    // were added to it).
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // The title; setting it also sets the navigation item's title.
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);

    // Template use: why `root` cannot be this controller's root view, as a
    // phrase ("needs a tableView as its root view"); empty when it can.
    virtual std::string rootViewProblem(const View& /*root*/) const { return {}; }

    std::shared_ptr<Storyboard> storyboard() const { return storyboard_.lock(); }
    // Template use: the scene this controller's view comes from.
    void setStoryboardScene(const std::shared_ptr<Storyboard>& storyboard, std::string sceneId);
    const std::string& sceneId() const { return sceneId_; }

    // Navigation: what a navigation bar shows while this screen is on top,
    // the nearest navigation controller among the parents (null outside a
    // navigation stack), and the items of the stack's toolbar while this
    // screen is on top.
    const std::shared_ptr<NavigationItem>& navigationItem() const { return navigationItem_; }
    std::shared_ptr<NavigationController> navigationController() const;
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // Child controllers: the parent owns its children.
    ViewController* parentViewController() const { return parent_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();

    // Presentation. A screen presents from its outermost parent (for a screen
    // in a navigation stack: the navigation controller), which holds one
    // presented controller at a time; asking for a second one, or presenting
    // from a screen that is not in a window, does nothing.
    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style);
    // The size wished for when shown in a popover, in points; zero for the
    // toolkit's default.
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size size) { preferredContentSize_ = size; }
    // What shows this controller when it is presented, made on first use for
    // the presentation style.
    std::shared_ptr<PresentationController> presentationController();
    // The presentation controller while the style is popover, else null.
    std::shared_ptr<PopoverPresentationController> popoverPresentationController();
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // `completion` runs once the presented controller is on screen (at once
    // when not animated).
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presented (with anything that one presented
    // in turn); a presented screen with nothing above it dismisses itself.
    // `completion` runs once it is gone.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    // Transitions of the template. Performs the scene's segue with
    // `identifier` (segues attached to views exist once the view is loaded);
    // false when there is none.
    bool performSegueWithIdentifier(const std::string& identifier, const std::shared_ptr<Object>& sender);
    // Called before a segue from this screen is performed.
    virtual void prepareForSegue(const StoryboardSegue& /*segue*/, const std::shared_ptr<Object>& /*sender*/) {}

    // Toolkit use: the appearance calls around a showing or hiding, passed
    // on to the children that appear with this controller.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Whether the screen is on show or coming on (between viewWillAppear and
    // viewWillDisappear).
    bool isAppearing() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }
    // Template use: a segue whose source is this screen.
    void addSegueTemplate(std::shared_ptr<StoryboardSegueTemplate> segue);
    const std::vector<std::shared_ptr<StoryboardSegueTemplate>>& segueTemplates() const { return segueTemplates_; }

    Responder* nextResponder() const override;
    // A presented screen answers Escape as a tap outside it would (its
    // presentation controller's userRequestedDismissal).
    std::vector<KeyCommand> keyCommands() override;

protected:
    // The children that get the appearance calls with this controller.
    virtual std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const { return children_; }
    // Makes the presentation controller for the current style.
    virtual std::shared_ptr<PresentationController> makePresentationController();

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    // The outermost parent, which holds what this screen presents.
    ViewController& presentationContext();
    const ViewController& presentationContext() const;

    std::shared_ptr<View> view_;
    std::string title_;
    std::weak_ptr<Storyboard> storyboard_;
    std::string sceneId_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
    Size preferredContentSize_;
    std::shared_ptr<PresentationController> presentationController_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::vector<std::shared_ptr<StoryboardSegueTemplate>> segueTemplates_;
};

}  // namespace ui
