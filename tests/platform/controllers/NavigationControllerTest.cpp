/*
 * Drives a navigation controller on a 375 × 667 screen and checks its stack, its bars and the
 * appearance calls its screens receive. Screens made by name write their calls to one shared log,
 * so a test can compare the exact order across screens. Changes take effect in the model at once
 * while the views move over time; tests therefore look right after a change, sometimes halfway
 * through, and again once settled. The later tests cover the bars' items, insets and class-wide
 * colours, and a table lying under the toolbar.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/NavigationController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;
using ui::NavigationController;
using ui::Rect;

// The bar takes the top 44 points and the screen gets the remaining 667 − 44 = 623.
const Rect kBelowBar{0, 44, 375, 623};
const Rect kWholeScreen{0, 0, 375, 667};

// Receives bar button item actions and notes their senders.
class ItemTarget : public ui::ViewController {
public:
    // Raw pointers, kept for comparing identity; they own nothing, so the items must outlive the
    // comparison.
    std::vector<ui::Object*> senders;
    void pressed(const std::shared_ptr<ui::Object>& sender) { senders.push_back(sender.get()); }
};

class NavigationControllerTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Bar button items name their action by a string, so the class has to register that name
        // with its method before an item can send it.
        ui::ClassBuilder<ItemTarget>().action("pressed:", &ItemTarget::pressed).add();
        window = ToolkitEnvironment::makeScreenWindow();
    }

    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        // A reference into the map, so the controller made below is stored there. The first use of
        // a name creates the screen and later uses return the same one, which lets tests refer to
        // screens by name alone.
        auto& made = screens[name];
        if (!made) made = RecordingViewController::create(name, log);
        return made;
    }

    std::vector<std::shared_ptr<ui::ViewController>> stack(const std::vector<std::string>& names) {
        std::vector<std::shared_ptr<ui::ViewController>> list;
        for (const auto& name : names) list.push_back(screen(name));
        return list;
    }

    std::vector<std::string> names(const std::vector<std::shared_ptr<ui::ViewController>>& controllers) {
        std::vector<std::string> list;
        // The cast's result is used unchecked, so the list may hold nothing but recording
        // controllers.
        for (const auto& c : controllers) list.push_back(std::dynamic_pointer_cast<RecordingViewController>(c)->name());
        return list;
    }

    // A navigation controller showing `names`, on screen, with a fresh log.
    std::shared_ptr<ui::NavigationController> showStack(const std::vector<std::string>& names) {
        // Needs at least one name. The first screen appears as the root, then the full stack is
        // set unanimated, so screens in between are never shown and their views stay unloaded. For
        // a, b, c that loads a and c but not b, which is why popping c later logs "b viewDidLoad".
        auto navigation = ui::NavigationController::create(screen(names.front()));
        window->setRootViewController(navigation);
        navigation->setViewControllers(stack(names), false);
        // Drops the calls made while setting up, so a test sees just those its own change causes.
        log->clear();
        return navigation;
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::map<std::string, std::shared_ptr<RecordingViewController>> screens;
    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigationControllerTest, TheRootAppearsWithTheWindow) {
    auto navigation = ui::NavigationController::create(screen("root"));
    // Creating the stack must not load the root's view; the load, the appearance calls and the
    // frame come with the window.
    EXPECT_TRUE(log->empty()) << "nothing loads before the stack is shown";
    window->setRootViewController(navigation);
    EXPECT_EQ(*log, (CallLog{"root viewDidLoad", "root viewWillAppear", "root viewDidAppear"}));
    EXPECT_EQ(screen("root")->view()->superview(), navigation->view().get());
    EXPECT_EQ(screen("root")->view()->frame(), kBelowBar);
    EXPECT_EQ(screen("root")->navigationController(), navigation);
    // A navigation controller that is itself the window's root is in no stack, so it reports none.
    EXPECT_EQ(navigation->navigationController(), nullptr);
    EXPECT_EQ(navigation->navigationBar()->frame(), (Rect{0, 0, 375, 44}));
}

// One stack change with its expected outcome. The expected calls come in two parts, split at the
// moment the views start to move, so a call made too early or too late fails the test.
struct StackCase {
    std::string name;
    std::vector<std::string> before;
    // Changes the stack, animated; returns the names of the screens taken off.
    std::function<std::vector<std::string>(ui::NavigationController&, NavigationControllerTest&)> change;
    std::vector<std::string> after;
    // What the change reports as taken off, not what is gone: setting a shorter stack drops "c"
    // but returns nothing, so its list is empty.
    std::vector<std::string> removed;
    CallLog atOnce;       // calls made before anything moves
    CallLog onceMoved;    // calls made when the views came to rest
};

// Lets GoogleTest print the case's name in a failure instead of the struct's bytes.
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make protected helpers public. The cases' lambdas are not members of the
// fixture and could not call them otherwise.
class StackChangeTest : public NavigationControllerTest, public ::testing::WithParamInterface<StackCase> {
public:
    using NavigationControllerTest::names;
    using NavigationControllerTest::screen;
    using NavigationControllerTest::stack;
};

TEST_P(StackChangeTest, ChangesTheStackAtOnceAndMovesTheViewsWithTheAppearanceCalls) {
    const StackCase& c = GetParam();
    auto navigation = showStack(c.before);
    // The change runs here, and the stack and the log are compared before time moves on. This pins
    // down that the stack changes at once even when the views are animated.
    EXPECT_EQ(c.change(*navigation, *this), c.removed);
    EXPECT_EQ(names(navigation->viewControllers()), c.after);
    EXPECT_EQ(*log, c.atOnce);

    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The log keeps growing, so the second comparison takes both parts joined together. It would
    // also catch a call repeated during the transition.
    CallLog all = c.atOnce;
    all.insert(all.end(), c.onceMoved.begin(), c.onceMoved.end());
    EXPECT_EQ(*log, all);

    // Only the top screen's view is left in the stack's view, in its place.
    auto top = screen(c.after.back());
    EXPECT_EQ(navigation->topViewController(), top);
    EXPECT_EQ(top->view()->superview(), navigation->view().get());
    EXPECT_EQ(top->view()->frame(), kBelowBar);
    EXPECT_EQ(top->view()->presentationFrame(), kBelowBar);
    // Goes through the screens made by name, including those that left the stack: membership must
    // match in both directions, so a removed screen may no longer point to this controller.
    for (const auto& [name, controller] : screens) {
        const bool inStack = std::find(c.after.begin(), c.after.end(), name) != c.after.end();
        EXPECT_EQ(controller->navigationController() == navigation, inStack) << name;
        // Asking for a view loads it. Without the check, this loop would load the views of screens
        // that were never shown.
        if (name != c.after.back() && controller->isViewLoaded()) {
            EXPECT_EQ(controller->view()->superview(), nullptr) << name;
        }
    }
}

// The lambdas receive the base fixture because the case struct is declared before the derived one.
// The object passed in is a StackChangeTest, so the downcast to reach the helpers is valid.
INSTANTIATE_TEST_SUITE_P(
    Changes, StackChangeTest,
    ::testing::Values(
        StackCase{"Push", {"a", "b"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      n.pushViewController(static_cast<StackChangeTest&>(t).screen("c"), true);
                      return std::vector<std::string>{};
                  },
                  {"a", "b", "c"}, {},
                  {"c viewDidLoad", "b viewWillDisappear", "c viewWillAppear"},
                  {"b viewDidDisappear", "c viewDidAppear"}},
        StackCase{"Pop", {"a", "b", "c"},
                  [](ui::NavigationController& n, NavigationControllerTest&) {
                      // "b" was covered when the stack was set and has not been on show, so its
                      // view loads now, before the appearance calls begin.
                      auto popped = n.popViewControllerAnimated(true);
                      return std::vector<std::string>{std::dynamic_pointer_cast<RecordingViewController>(popped)->name()};
                  },
                  {"a", "b"}, {"c"},
                  {"b viewDidLoad", "c viewWillDisappear", "b viewWillAppear"},
                  {"c viewDidDisappear", "b viewDidAppear"}},
        StackCase{"PopOnlyTheRootLeft", {"a"},
                  [](ui::NavigationController& n, NavigationControllerTest&) {
                      // The root can't be popped: the result is null, and the empty call lists
                      // demand that no appearance call is made either.
                      EXPECT_EQ(n.popViewControllerAnimated(true), nullptr);
                      return std::vector<std::string>{};
                  },
                  {"a"}, {}, {}, {}},
        StackCase{"PopToRoot", {"a", "b", "c"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      // The removed screens come back from the bottom up, b before c. "a" was
                      // shown during set-up, so no load is expected, and b gets no calls because
                      // it was not on show.
                      return static_cast<StackChangeTest&>(t).names(n.popToRootViewControllerAnimated(true));
                  },
                  {"a"}, {"b", "c"},
                  {"c viewWillDisappear", "a viewWillAppear"},
                  {"c viewDidDisappear", "a viewDidAppear"}},
        StackCase{"ReplaceTheTop", {"a", "b"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      // Same length but another top screen: the calls follow the pattern of a
                      // push, with "b" as the screen that goes.
                      n.setViewControllers(static_cast<StackChangeTest&>(t).stack({"a", "d"}), true);
                      return std::vector<std::string>{};
                  },
                  {"a", "d"}, {},
                  {"d viewDidLoad", "b viewWillDisappear", "d viewWillAppear"},
                  {"b viewDidDisappear", "d viewDidAppear"}},
        StackCase{"ReplaceBelowTheTop", {"a", "b", "c"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      // The top screen stays, so nothing moves and no call is expected. "d" goes
                      // in below without its view being loaded.
                      n.setViewControllers(static_cast<StackChangeTest&>(t).stack({"a", "d", "c"}), true);
                      return std::vector<std::string>{};
                  },
                  {"a", "d", "c"}, {}, {}, {}},
        StackCase{"SetAShorterStack", {"a", "b", "c"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      // The new top was already in the stack below the old one, so the calls match
                      // those of a pop.
                      n.setViewControllers(static_cast<StackChangeTest&>(t).stack({"a", "b"}), true);
                      return std::vector<std::string>{};
                  },
                  {"a", "b"}, {},
                  {"b viewDidLoad", "c viewWillDisappear", "b viewWillAppear"},
                  {"c viewDidDisappear", "b viewDidAppear"}},
        StackCase{"PushWhilePushing", {"a"},
                  [](ui::NavigationController& n, NavigationControllerTest& t) {
                      // The second push starts before the first has moved. The first transition
                      // must be closed at once, so "a viewDidDisappear" and "b viewDidAppear" come
                      // before "c viewDidLoad"; b then disappears properly, and just the last push
                      // is left to finish.
                      n.pushViewController(static_cast<StackChangeTest&>(t).screen("b"), true);
                      n.pushViewController(static_cast<StackChangeTest&>(t).screen("c"), true);
                      return std::vector<std::string>{};
                  },
                  {"a", "b", "c"}, {},
                  {"b viewDidLoad", "a viewWillDisappear", "b viewWillAppear", "a viewDidDisappear",
                   "b viewDidAppear", "c viewDidLoad", "b viewWillDisappear", "c viewWillAppear"},
                  {"b viewDidDisappear", "c viewDidAppear"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavigationControllerTest, APushedViewSlidesInFromTheRightOverTheOneBelow) {
    auto navigation = showStack({"a"});
    navigation->pushViewController(screen("b"), true);
    auto a = screen("a")->view(), b = screen("b")->view();
    EXPECT_EQ(b->frame(), kBelowBar) << "the model is at its end at once";
    // Halfway through, both views must be strictly between their start and end, which tells an
    // animation from a jump.
    ToolkitEnvironment::advance(NavigationController::kTransitionDuration / 2);
    const Rect shownB = b->presentationFrame(), shownA = a->presentationFrame();
    EXPECT_GT(shownB.minX(), 0);
    EXPECT_LT(shownB.minX(), 375);
    EXPECT_LT(shownA.minX(), 0);
    // The lower view moves left by less than the screen's width, so it is still partly on show
    // beneath the incoming one.
    EXPECT_GT(shownA.minX(), -375);
    EXPECT_EQ(shownB.minY(), kBelowBar.minY());
    // Subviews are ordered from back to front, so a later position lies on top. The reference
    // follows the live list, and the lambda searches it afresh on each call, so it is still right
    // after the pop.
    auto& subviews = navigation->view()->subviews();
    auto position = [&](const std::shared_ptr<ui::View>& v) { return std::find(subviews.begin(), subviews.end(), v); };
    EXPECT_LT(position(a), position(b)) << "the pushed view lies over the one below";
    EXPECT_LT(position(b), position(navigation->navigationBar())) << "the bars lie over both";

    // The push has to finish first, so the pop below is seen as a transition of its own.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    navigation->popViewControllerAnimated(true);
    ToolkitEnvironment::advance(NavigationController::kTransitionDuration / 2);
    EXPECT_GT(b->presentationFrame().minX(), 0) << "a popped view slides out to the right";
    EXPECT_LT(a->presentationFrame().minX(), 0);
    EXPECT_LT(position(a), position(b)) << "it leaves over the one below";
}

TEST_F(NavigationControllerTest, TheBackButtonIsTitledForTheScreenBelowAndPops) {
    // One way to name the lower screen, with the back title it should give: the back button title
    // wins over the title, and "Back" stands in when neither is set.
    struct Case {
        std::string name;
        std::function<void(ui::NavigationItem&)> setUpBelow;
        std::string backTitle;
    };
    for (const Case& c : {Case{"title", [](ui::NavigationItem& i) { i.setTitle("Feed"); }, "Feed"},
                          Case{"back button title", [](ui::NavigationItem& i) {
                                   i.setTitle("Feed");
                                   i.setBackButtonTitle("Home");
                               }, "Home"},
                          Case{"no title", [](ui::NavigationItem&) {}, "Back"}}) {
        SCOPED_TRACE(c.name);
        // New screens for this round; a "below" kept from the round before would still carry its
        // title.
        screens.clear();
        auto navigation = showStack({"below"});
        // Done before the push, so the title is in place when the bar first shows a back button.
        c.setUpBelow(*screen("below")->navigationItem());
        auto bar = navigation->navigationBar();
        EXPECT_TRUE(bar->backButton()->isHidden()) << "no back button on the root";

        screen("top")->setTitle("Details");
        navigation->pushViewController(screen("top"), true);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        EXPECT_EQ(bar->title(), "Details");
        EXPECT_FALSE(bar->backButton()->isHidden());
        EXPECT_EQ(bar->backButton()->currentTitle(), c.backTitle);

        ToolkitEnvironment::tap(*bar->backButton());
        // Checked before settling: the stack shrinks with the tap itself, while the bar's look is
        // checked after the movement.
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "tapping it pops";
        ASSERT_TRUE(ToolkitEnvironment::settle());
        EXPECT_TRUE(bar->backButton()->isHidden());
        EXPECT_EQ(bar->title(), screen("below")->navigationItem()->title());
    }
}

TEST_F(NavigationControllerTest, TheBarShowsTheTopItemAndFollowsItsChanges) {
    auto navigation = showStack({"a"});
    auto target = std::make_shared<ItemTarget>();
    auto colour = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Colour", target, "pressed:");
    auto width = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Width", target, "pressed:");
    auto cancel = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Cancel", target, "pressed:");
    // The items are set before the push, so the bar has to pick them up from the new top screen.
    screen("b")->navigationItem()->setRightBarButtonItems({colour, width});
    screen("b")->navigationItem()->setLeftBarButtonItems({cancel});
    navigation->pushViewController(screen("b"), false);
    auto bar = navigation->navigationBar();
    // Forces the layout now, since the frames compared below are not valid before it.
    bar->layoutIfNeeded();

    ASSERT_TRUE(colour->view() && width->view() && cancel->view());
    EXPECT_EQ(colour->view()->superview(), bar.get());
    EXPECT_EQ(colour->view()->currentTitle(), "Colour");
    // Right items run from the edge inwards. The 1-point allowance lets neighbouring buttons touch
    // or overlap slightly.
    EXPECT_GT(colour->view()->frame().minX(), width->view()->frame().maxX() - 1) << "the first right item is rightmost";
    EXPECT_LE(colour->view()->frame().maxX(), 375);
    EXPECT_LT(cancel->view()->frame().maxX(), width->view()->frame().minX());
    EXPECT_TRUE(bar->backButton()->isHidden()) << "left items take the back button's place";

    // Tapped in the opposite order to their listing, so the recorded senders show that each tap
    // reports its own item and not just the next in the list.
    ToolkitEnvironment::tap(*width->view());
    ToolkitEnvironment::tap(*colour->view());
    EXPECT_EQ(target->senders, (std::vector<ui::Object*>{width.get(), colour.get()})) << "the item is the sender";

    // From here on the items and titles change while on show, and the bar must follow without
    // another push.
    colour->setTitle("Colours");
    EXPECT_EQ(colour->view()->currentTitle(), "Colours");
    screen("b")->setTitle("Turn");
    EXPECT_EQ(bar->title(), "Turn");
    screen("b")->navigationItem()->setLeftBarButtonItems({});
    // With no left items, the place goes back to the back button, which applies because "a" lies
    // below.
    EXPECT_FALSE(bar->backButton()->isHidden());
    EXPECT_EQ(cancel->view(), nullptr) << "the bar let go of the button it no longer shows";
}

TEST_F(NavigationControllerTest, AScreenWhoseItemHidesTheBarFillsTheStack) {
    // Set before the stack is shown, so the bar is hidden from the first appearance on.
    screen("start")->navigationItem()->setHidesNavigationBar(true);
    auto navigation = showStack({"start"});
    auto bar = navigation->navigationBar();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Hiding works through the alpha, which is what lets the bar fade during a push.
    EXPECT_EQ(bar->alpha(), 0);
    EXPECT_EQ(screen("start")->view()->frame(), kWholeScreen);

    navigation->pushViewController(screen("turn"), true);
    // The hidden flag and the new screen's frame are at their end values at once; the fade seen
    // halfway is presentation alone.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(screen("turn")->view()->frame(), kBelowBar);
    ToolkitEnvironment::advance(NavigationController::kTransitionDuration / 2);
    EXPECT_GT(bar->presentationAlpha(), 0);
    EXPECT_LT(bar->presentationAlpha(), 1) << "the bar fades in with the push";
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(bar->presentationAlpha(), 1);

    // A tap in the bar's area reaches the bar only while it shows.
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(bar->alpha(), 0);
    // The point lies within the bar's 44 points. A transparent bar must let the touch through to
    // the screen beneath it.
    EXPECT_EQ(window->hitTest({200, 20}, nullptr), screen("start")->view());
}

TEST_F(NavigationControllerTest, TheToolbarShowsAndHidesAnimatedWithTheTopScreensItems) {
    // An empty weak pointer as target: these items are looked at and never tapped, so they need
    // nothing to act on.
    auto start = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Start", std::weak_ptr<ui::Object>(), "");
    screen("a")->setToolbarItems({ui::BarButtonItem::flexibleSpace(), start});
    auto navigation = showStack({"a"});
    auto toolbar = navigation->toolbar();
    // The shown toolbar ends at 623 + 44 = 667, the screen's edge; the hidden one starts there,
    // just out of sight. Hiding is a move by the toolbar's own height.
    const Rect shown{0, 623, 375, 44}, hidden{0, 667, 375, 44};
    EXPECT_TRUE(navigation->isToolbarHidden()) << "hidden until asked for";
    EXPECT_EQ(toolbar->frame(), hidden);
    // The items are already in place while the toolbar is hidden, so it slides in filled.
    EXPECT_EQ(toolbar->items().size(), 2u);
    EXPECT_EQ(start->view()->superview(), toolbar.get());

    navigation->setToolbarHidden(false, true);
    EXPECT_FALSE(navigation->isToolbarHidden());
    EXPECT_EQ(toolbar->frame(), shown);
    ToolkitEnvironment::advance(NavigationController::kBarDuration / 2);
    EXPECT_GT(toolbar->presentationFrame().minY(), shown.minY());
    EXPECT_LT(toolbar->presentationFrame().minY(), hidden.minY());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(toolbar->presentationFrame(), shown);
    // The shown toolbar must lie above the screen's view, or the touch would not reach the button.
    EXPECT_EQ(window->hitTest(start->view()->convertRectToView(start->view()->bounds(), nullptr).center(), nullptr),
              start->view());

    // The next screen brings its own items; the toolbar stays shown.
    auto next = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Done, "Next", std::weak_ptr<ui::Object>(), "");
    screen("b")->setToolbarItems({next});
    navigation->pushViewController(screen("b"), false);
    EXPECT_EQ(toolbar->items(), std::vector<std::shared_ptr<ui::BarButtonItem>>{next});
    EXPECT_EQ(toolbar->frame(), shown);
    auto later = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Later", std::weak_ptr<ui::Object>(), "");
    // "b" is on top, so new items for it replace the toolbar's at once, without a push.
    screen("b")->setToolbarItems({later});
    EXPECT_EQ(toolbar->items(), std::vector<std::shared_ptr<ui::BarButtonItem>>{later});

    navigation->setToolbarHidden(true, false);
    EXPECT_EQ(toolbar->frame(), hidden);
    EXPECT_EQ(toolbar->presentationFrame(), hidden) << "not animated";
}

TEST_F(NavigationControllerTest, TheShownToolbarRestsItsBottomInsetAboveTheEdge) {
    auto navigation = showStack({"a"});
    auto toolbar = navigation->toolbar();
    const Rect hidden{0, 667, 375, 44};
    // The inset is set while the toolbar is hidden: it is remembered but must not pull the toolbar
    // into view.
    navigation->setToolbarBottomInset(260);
    EXPECT_EQ(toolbar->frame(), hidden) << "a hidden toolbar stays below the edge";
    navigation->setToolbarHidden(false, false);
    // The inset lifts the toolbar's bottom edge to 667 − 260 = 407, so its top is at 407 − 44 =
    // 363.
    EXPECT_EQ(toolbar->frame(), (Rect{0, 363, 375, 44}));
    // Marking the view forces a real layout pass, which has to work out the same lifted place
    // again.
    navigation->view()->setNeedsLayout();
    navigation->view()->layoutIfNeeded();
    EXPECT_EQ(toolbar->frame(), (Rect{0, 363, 375, 44})) << "layout keeps the inset";
    navigation->setToolbarBottomInset(0);
    EXPECT_EQ(toolbar->frame(), (Rect{0, 623, 375, 44}));
    EXPECT_EQ(screen("a")->view()->frame(), kBelowBar) << "the screen stays put throughout";
}

// Hides the stack's toolbar each time it is about to appear.
class HidingController : public RecordingViewController {
public:
    using RecordingViewController::RecordingViewController;
    void viewWillAppear(bool animated) override {
        // The base is called first, so the appearance is logged before the toolbar changes.
        RecordingViewController::viewWillAppear(animated);
        // Changes the bars from within the transition that is being set up, which the controller
        // has to cope with. The check covers a screen that appears outside a stack.
        if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
    }
};

TEST_F(NavigationControllerTest, AScreenCanHideTheToolbarAsItIsAboutToAppear) {
    auto navigation = showStack({"a"});
    navigation->setToolbarHidden(false, false);
    navigation->pushViewController(std::make_shared<HidingController>("hiding", log), true);
    EXPECT_TRUE(navigation->isToolbarHidden());
    // Time has not moved on, so the transition is still under way and no "viewDidAppear" has
    // followed. The toolbar already counts as hidden.
    EXPECT_EQ(log->back(), "hiding viewWillAppear");
}

TEST_F(NavigationControllerTest, BarsTakeTheAppearanceOfTheirClass) {
    // The appearance is shared by the whole class, so the old values are copied and put back
    // later. In between, the test uses just non-fatal expectations: a fatal one would leave early
    // and carry the colours into other tests.
    const ui::NavigationBarAppearance savedBar = ui::NavigationBar::appearance();
    const ui::BarAppearance savedToolbar = ui::Toolbar::appearance();
    const ui::Color purple{0.46, 0.43, 0.81, 1}, green{0, 0.6, 0.2, 1};
    ui::NavigationBar::appearance().setBarTintColor(purple);
    ui::NavigationBar::appearance().setTintColor(ui::Color::whiteColor());
    ui::NavigationBar::appearance().setTitleTextAttributes({ui::Color::whiteColor(), std::nullopt});
    ui::Toolbar::appearance().setBarTintColor(green);

    // The bars are created after the colours are set, because that is when they pick them up.
    auto navigation = showStack({"a"});
    auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->barTintColor(), purple);
    EXPECT_EQ(bar->tintColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::whiteColor());
    EXPECT_EQ(navigation->toolbar()->barTintColor(), green);
    // Restored while the bar is still in use; the pixel checks below show that an existing bar
    // keeps the colours it took.
    ui::NavigationBar::appearance() = savedBar;
    ui::Toolbar::appearance() = savedToolbar;

    // The back button and the chevron take the bar's tint.
    navigation->pushViewController(screen("b"), false);
    // The snapshot shows what has been drawn, so the new screen has to be drawn first.
    ui::Screen::mainScreen().displayAll();
    EXPECT_EQ(bar->backButton()->titleColorForState(ui::ControlStateFlag::Normal), ui::Color::whiteColor());
    auto shot = ui::Screen::mainScreen().snapshot();
    int white = 0;
    // Samples the middle of the 44-point bar, y 22, every half point from x 8 to 19.5. The chevron
    // is a thin line whose exact place may vary, so more than one white sample will do.
    for (double x = 8; x < 20; x += 0.5)
        if (test::nearColor(test::colorAtPoint(*shot, {x, 22}), ui::Color::whiteColor(), 0.1)) ++white;
    EXPECT_GT(white, 1) << "a white chevron left of the back button";
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {30, 5}), purple));
}

// A screen whose root view is a table showing a fixture's rows.
class TableScreen : public ui::ViewController {
public:
    explicit TableScreen(std::shared_ptr<test::TableFixture> fixture) : fixture_(std::move(fixture)) {}
    void loadView() override {
        // The size is provisional: the stack gives the view its place below the bar when the
        // screen is shown.
        auto table = ui::TableView::create(ui::Screen::mainScreen().bounds());
        fixture_->attach(*table);
        setView(table);
    }
    // Asking for the view loads it if needed, so this returns a table even before the screen has
    // been shown.
    std::shared_ptr<ui::TableView> table() { return std::dynamic_pointer_cast<ui::TableView>(view()); }

private:
    std::shared_ptr<test::TableFixture> fixture_;
};

TEST_F(NavigationControllerTest, ATableUnderTheShownToolbarScrollsItsLastRowClearAndSelectsAndInsertsAsEver) {
    constexpr double kRow = 44;
    // Twenty rows of 44 points make 880, more than the 623 the table is high, so the last row
    // starts out of sight and must be scrolled to.
    auto fixture = test::TableFixture::uniform({20}, kRow);
    auto screenOfRows = std::make_shared<TableScreen>(fixture);
    auto navigation = showStack({"a"});
    navigation->pushViewController(screenOfRows, true);
    navigation->setToolbarHidden(false, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    auto table = screenOfRows->table();
    const Rect toolbar = navigation->toolbar()->frame();
    ASSERT_EQ(toolbar, (Rect{0, 623, 375, 44}));
    EXPECT_EQ(table->frame(), kBelowBar);
    // The covered strip is kept apart from the application's own inset, so the stack can change
    // one without overwriting the other.
    EXPECT_EQ(table->barInsets().bottom, ui::Toolbar::kHeight) << "what the toolbar covers";
    EXPECT_EQ(table->contentInset(), ui::EdgeInsets{}) << "the application's inset is left alone";

    // The last row scrolls to just above the toolbar, where a tap selects it.
    auto rowInWindow = [&](const ui::IndexPath& path) {
        // Takes the scroll offset into account, so the row's place can be compared with the
        // toolbar's frame.
        return table->convertRectToView(table->rectForRowAtIndexPath(path), nullptr);
    };
    // The free part of the table ends at 623 − 44 = 579, so the last row's bottom at 880 needs an
    // offset of 880 − 579 = 301, and that is the furthest the table scrolls.
    table->scrollToRowAtIndexPath({0, 19}, ui::TableView::ScrollPosition::None, false);
    EXPECT_DOUBLE_EQ(rowInWindow({0, 19}).maxY(), toolbar.minY());
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y) << "as far as it goes";
    ToolkitEnvironment::tap(rowInWindow({0, 19}).center());
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 19"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 19}));
    // The selection is gone at once in the model even though the deselection is animated; settling
    // afterwards lets the fade end before rows are added.
    table->deselectRowAtIndexPath({0, 19}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 19})->isSelected());
    ASSERT_TRUE(ToolkitEnvironment::settle());

    // A row added at the end comes on show clear of the toolbar too.
    table->selectRowAtIndexPath({0, 18}, false, ui::TableView::ScrollPosition::None);
    // The data must hold the new row before the table hears of the insertion, so that its count of
    // 21 agrees with the 20 known rows plus one.
    fixture->sections[0].rowHeights.push_back(kRow);
    table->insertRowsAtIndexPaths({{0, 20}}, ui::TableView::RowAnimation::Automatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);
    table->scrollToRowAtIndexPath({0, 20}, ui::TableView::ScrollPosition::Bottom, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // With 21 rows the content is 924 high, and the offset becomes 924 − 579 = 345 for the new row
    // to end at the toolbar's top.
    EXPECT_DOUBLE_EQ(rowInWindow({0, 20}).maxY(), toolbar.minY());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 20})->textLabel()->text(), "0.20");
    // The row went in below the selected one, so the selected index stays 18.
    EXPECT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 18})) << "the selection stays with its row";

    navigation->setToolbarHidden(true, false);
    // The inset follows the toolbar in both directions at once, without a layout call in between.
    EXPECT_EQ(table->barInsets().bottom, 0) << "nothing covers the table any more";
    navigation->setToolbarHidden(false, false);
    EXPECT_EQ(table->barInsets().bottom, ui::Toolbar::kHeight);
    navigation->popViewControllerAnimated(false);
    // A table that leaves the stack must not keep room for a toolbar that no longer covers it.
    EXPECT_EQ(table->barInsets().bottom, 0) << "off the stack";
}

}  // namespace
