// Presenting screens full screen and in popovers, and taking them away.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/graphics/Image.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;
using ui::ModalPresentationStyle;
using ui::Point;
using ui::Rect;
namespace Arrow = ui::PopoverArrowDirectionFlag;

// Presents a recording content screen from a screen on a navigation stack, as a popover or full
// screen, and checks the outcome through a shared call log, frames in window space and, in one
// test, the pixels of a snapshot. The fixture builds window, stack and presenter, then clears the
// log, so the entries a test reads start with its own presentation. For popovers the presenter
// usually acts as delegate and supplies the adaptive style and the anchor. Animated changes are
// settled before their end state is checked; unanimated ones are checked at once.
const ui::Color kScreenColor{0.2, 0.2, 0.25, 1};
const ui::Color kContentColor{0.1, 0.5, 0.3, 1};
// Distinct from the window's size, so a check on the content's size tells a popover from a full
// screen presentation.
const ui::Size kContentSize{200, 300};

// The screen that presents: two bar buttons at the right of its navigation
// bar, like the drawing turn's, and the delegate of its popovers.
class AnchorScreen : public RecordingViewController, public ui::PopoverPresentationControllerDelegate {
public:
    AnchorScreen(std::shared_ptr<CallLog> log) : RecordingViewController("screen", log, kScreenColor), log_(log) {
        // The items are built by their member initialisers before this body runs, so both exist
        // here. The first in the list ends up furthest right, which the arrow test relies on.
        navigationItem()->setRightBarButtonItems({colourItem, widthItem});
    }

    ModalPresentationStyle adaptivePresentationStyleForPresentationController(ui::PresentationController&) override {
        log_->push_back("screen adaptivePresentationStyle");
        // The answer is a plain field so that a test can choose it, but it must be set before
        // presenting, since the question is asked during the presentation.
        return adaptiveAnswer;
    }
    void prepareForPopoverPresentation(ui::PopoverPresentationController& popover) override {
        log_->push_back("screen prepareForPopoverPresentation");
        // With no anchor set, whatever the popover was already given stays in force. The source
        // rect test depends on this: it configures the popover itself and leaves the anchor null.
        if (anchor) popover.setBarButtonItem(anchor);
    }

    std::shared_ptr<ui::BarButtonItem> colourItem = std::make_shared<ui::BarButtonItem>(
        ui::BarButtonItem::Kind::Plain, "Colour", std::weak_ptr<ui::Object>(), "");
    std::shared_ptr<ui::BarButtonItem> widthItem = std::make_shared<ui::BarButtonItem>(
        ui::BarButtonItem::Kind::Plain, "Width", std::weak_ptr<ui::Object>(), "");
    std::shared_ptr<ui::BarButtonItem> anchor;
    ModalPresentationStyle adaptiveAnswer = ModalPresentationStyle::None;

private:
    std::shared_ptr<CallLog> log_;
};

// Presented content that notes the touches that reach it.
class Content : public RecordingViewController {
public:
    Content(std::shared_ptr<CallLog> log) : RecordingViewController("content", log, kContentColor), log_(log) {
        // Set at construction because the size is wanted before the view has appeared; a test may
        // replace it before presenting.
        setPreferredContentSize(kContentSize);
    }
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override { log_->push_back("content touched"); }

private:
    std::shared_ptr<CallLog> log_;
};

class PresentationTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Runs after the base set-up, because show() needs the toolkit environment ready for a
        // window.
        show();
    }

    // The anchor screen on top of a navigation stack, on screen.
    void show() {
        // Replaces window, screen and navigation but keeps the log and the content, so a test can
        // call show() again after changing the screen's size.
        window = ToolkitEnvironment::makeScreenWindow();
        screen = std::make_shared<AnchorScreen>(log);
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // Drops the presenter's own loading and appearance entries, which lets tests compare the
        // whole log with just the calls a presentation causes.
        log->clear();
    }

    void presentPopover(const std::shared_ptr<ui::BarButtonItem>& anchor, bool withDelegate = true) {
        // The style comes first, because the next line fetches the popover controller that belongs
        // to it. The delegate must also be in place before presenting, when it is consulted.
        content->setModalPresentationStyle(ModalPresentationStyle::Popover);
        if (withDelegate) content->popoverPresentationController()->setDelegate(screen);
        // Read only by prepareForPopoverPresentation, so it has no effect without the delegate or
        // when the popover adapts to full screen.
        screen->anchor = anchor;
        screen->presentViewController(content, true);
    }

    std::shared_ptr<ui::Window> window;
    // Must stay declared above content, whose initialiser passes this log on; members are
    // initialised in declaration order.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<AnchorScreen> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<Content> content = std::make_shared<Content>(log);
};

// Where `view` lies in window space.
Rect inWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

struct AdaptiveCase {
    std::string name;
    bool withDelegate;
    ModalPresentationStyle answer;
    // The style that should really be used, which can differ from the delegate's answer: an answer
    // of Popover is expected to give FullScreen.
    ModalPresentationStyle shown;
    // The delegate calls expected before the content loads, in order; empty when no delegate is
    // set.
    CallLog asked;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages.
void PrintTo(const AdaptiveCase& c, std::ostream* os) { *os << c.name; }

class AdaptiveTest : public PresentationTest, public ::testing::WithParamInterface<AdaptiveCase> {};

TEST_P(AdaptiveTest, ANarrowScreenAsksTheDelegateBeforePreparingThePopover) {
    const AdaptiveCase& c = GetParam();
    screen->adaptiveAnswer = c.answer;
    presentPopover(screen->colourItem, c.withDelegate);
    CallLog expected = c.asked;
    // For NoneKeepsThePopover this gives four entries: the two delegate calls, then the content's
    // load and will-appear. FullScreenAdapts also has four, with one delegate call and the
    // presenter's will-disappear at the end. A popover leaves the presenter visible, so it gets no
    // such call.
    expected.insert(expected.end(), {"content viewDidLoad", "content viewWillAppear"});
    const bool fullScreen = c.shown == ModalPresentationStyle::FullScreen;
    if (fullScreen) expected.push_back("screen viewWillDisappear");
    EXPECT_EQ(*log, expected);

    auto popover = content->popoverPresentationController();
    ASSERT_TRUE(popover);
    // The controller object is still the popover's after adapting; its style is what reports the
    // change.
    EXPECT_EQ(popover->presentationStyle(), c.shown);
    EXPECT_EQ(screen->presentedViewController(), content);
    EXPECT_EQ(content->presentingViewController(), navigation) << "a screen of a stack presents from the stack";
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The presenter's did-disappear follows the content's did-appear, so the last entry differs
    // between the two styles.
    EXPECT_EQ(log->back(), fullScreen ? "screen viewDidDisappear" : "content viewDidAppear");
    if (fullScreen) {
        EXPECT_EQ(inWindow(*content->view()), window->bounds());
        EXPECT_EQ(popover->popoverView(), nullptr);
    } else {
        ASSERT_TRUE(popover->popoverView());
        // In a popover the content's view is hosted inside the popover view, whereas full screen
        // has no popover view at all.
        EXPECT_EQ(content->view()->superview(), popover->popoverView()->contentView().get());
        EXPECT_EQ(content->view()->bounds().size, kContentSize);
    }
}

// Only None from a delegate keeps the popover. In the last case None is never asked for, as no
// delegate is set, and the default is to adapt. The lambda turns each name into part of a test
// name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, AdaptiveTest,
    ::testing::Values(
        AdaptiveCase{"NoneKeepsThePopover", true, ModalPresentationStyle::None, ModalPresentationStyle::Popover,
                     {"screen adaptivePresentationStyle", "screen prepareForPopoverPresentation"}},
        AdaptiveCase{"FullScreenAdapts", true, ModalPresentationStyle::FullScreen, ModalPresentationStyle::FullScreen,
                     {"screen adaptivePresentationStyle"}},
        AdaptiveCase{"PopoverStillAdapts", true, ModalPresentationStyle::Popover, ModalPresentationStyle::FullScreen,
                     {"screen adaptivePresentationStyle"}},
        AdaptiveCase{"NoDelegateAdapts", false, ModalPresentationStyle::None, ModalPresentationStyle::FullScreen, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PresentationTest, AWideScreenKeepsThePopoverWithoutAsking) {
    // The set-up has already built a window for the earlier screen size, so it is removed before
    // the size changes and show() builds a new one.
    ToolkitEnvironment::removeAllWindows();
    ToolkitEnvironment::configureScreen({1024, 768}, 1);
    show();
    // An answer that would change the result if it were asked for. With
    // prepareForPopoverPresentation first in the log, no adaptive question came before it.
    screen->adaptiveAnswer = ModalPresentationStyle::FullScreen;
    presentPopover(screen->widthItem);
    EXPECT_EQ(log->front(), "screen prepareForPopoverPresentation");
    EXPECT_EQ(content->popoverPresentationController()->presentationStyle(), ModalPresentationStyle::Popover);
}

TEST_F(PresentationTest, ThePopoversArrowPointsAtTheBarButtonItIsAnchoredOn) {
    std::vector<Point> tips;
    // The order matters: tips[0] belongs to the colour button and tips[1] to the width button in
    // the final comparison.
    for (const auto& anchor : {screen->colourItem, screen->widthItem}) {
        SCOPED_TRACE(anchor->title());
        content = std::make_shared<Content>(log);
        presentPopover(anchor);
        // Positions and pixels are read below, so the presentation animation must be over first.
        ASSERT_TRUE(ToolkitEnvironment::settle());
        auto popover = content->popoverPresentationController();
        ASSERT_TRUE(popover->popoverView());
        const Rect button = inWindow(*anchor->view());
        EXPECT_EQ(popover->arrowDirection(), Arrow::Up) << "below a bar along the top";
        ASSERT_TRUE(popover->arrowTip());
        const Point tip = *popover->arrowTip();
        EXPECT_DOUBLE_EQ(tip.x, button.midX());
        EXPECT_DOUBLE_EQ(tip.y, button.maxY());
        EXPECT_EQ(inWindow(*content->view()).size, kContentSize);
        // The arrow takes up the gap between its tip and the content, so the content starts at
        // least one arrow height lower.
        EXPECT_GE(inWindow(*content->view()).minY(), tip.y + ui::PopoverView::kArrowHeight);

        // On screen: the white arrow right under the button's middle, the
        // screen beside it, the content beneath it.
        ui::Screen::mainScreen().displayAll();
        auto shot = ui::Screen::mainScreen().snapshot();
        // Four points below the tip is inside the arrow along its middle line, while 12 points to
        // either side at that height is already outside it.
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {tip.x, tip.y + 4}), ui::Color::whiteColor()));
        // Beside the arrow: the screen under the popover's light shade.
        const double shade = 1 - ui::PopoverPresentationController::kDimmingColor.alpha();
        // Dimming with a black shade of alpha a leaves each channel at (1 - a) of its value. With
        // an alpha of 0.1, for instance, a red of 0.2 would become 0.18.
        const ui::Color shaded(kScreenColor.red() * shade, kScreenColor.green() * shade, kScreenColor.blue() * shade, 1);
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {tip.x - 12, tip.y + 4}), shaded));
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {tip.x + 12, tip.y + 4}), shaded));
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, inWindow(*content->view()).center()), kContentColor));
        tips.push_back(tip);

        // Unanimated, so the presenter is free again at once; it refuses a second presentation
        // while one is showing.
        content->dismissViewControllerAnimated(false);
    }
    EXPECT_GT(tips[0].x, tips[1].x + 20) << "the colour button sits right of the width button";
}

TEST_F(PresentationTest, APopoverSitsBesideASourceRectOnAPermittedSide) {
    struct Case {
        std::string name;
        Rect source;  // in the screen's view
        ui::PopoverArrowDirection permitted;
        ui::PopoverArrowDirection shown;
    };
    // Low down, the source ends at y 580 in the screen's view, too near the bottom of a 667 point
    // screen for a 200 point body, so the popover goes above and its arrow points down. With only
    // Left permitted, the body stands to the right of the source and the arrow points left at it.
    for (const Case& c : {Case{"above, room below", {150, 20, 40, 40}, Arrow::Any, Arrow::Up},
                          Case{"low down", {150, 540, 40, 40}, Arrow::Any, Arrow::Down},
                          Case{"only left allowed", {10, 200, 40, 40}, Arrow::Left, Arrow::Left},
                          Case{"only right allowed", {320, 200, 40, 40}, Arrow::Right, Arrow::Right}}) {
        SCOPED_TRACE(c.name);
        content = std::make_shared<Content>(log);
        content->setPreferredContentSize({150, 200});
        content->setModalPresentationStyle(ModalPresentationStyle::Popover);
        auto popover = content->popoverPresentationController();
        popover->setDelegate(screen);
        popover->setSourceView(screen->view());
        popover->setSourceRect(c.source);
        popover->setPermittedArrowDirections(c.permitted);
        screen->presentViewController(content, false);
        // The source is given in the screen view's coordinates but the tip is compared in window
        // space, so it is converted first.
        const Rect anchor = screen->view()->convertRectToView(c.source, nullptr);
        EXPECT_EQ(popover->arrowDirection(), c.shown);
        ASSERT_TRUE(popover->arrowTip());
        const Point tip = *popover->arrowTip();
        const Rect body = inWindow(*content->view());
        if (c.shown == Arrow::Up || c.shown == Arrow::Down) {
            EXPECT_DOUBLE_EQ(tip.x, anchor.midX());
            // The tip touches the edge facing the popover: the source's bottom for an upward
            // arrow, its top for a downward one.
            EXPECT_DOUBLE_EQ(tip.y, c.shown == Arrow::Up ? anchor.maxY() : anchor.minY());
            EXPECT_TRUE(c.shown == Arrow::Up ? body.minY() > tip.y : body.maxY() < tip.y);
        } else {
            EXPECT_DOUBLE_EQ(tip.y, anchor.midY());
            EXPECT_DOUBLE_EQ(tip.x, c.shown == Arrow::Left ? anchor.maxX() : anchor.minX());
            EXPECT_TRUE(c.shown == Arrow::Left ? body.minX() > tip.x : body.maxX() < tip.x);
        }
        // The intersection equals the body only if the body lies wholly within the 8 point margin.
        // A body starting at x 3 would be cut off at 8 and compare unequal.
        EXPECT_TRUE(window->bounds().insetBy(8, 8).intersection(body) == body) << "the popover stays on screen";
        content->dismissViewControllerAnimated(false);
    }
}

TEST_F(PresentationTest, ATapOutsideThePopoverDismissesItAndReachesNothingElse) {
    int screenTaps = 0;
    auto underneath = ui::Button::create({0, 400, 375, 200});
    underneath->addAction([&](const std::shared_ptr<ui::Object>&) { ++screenTaps; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(underneath);
    presentPopover(screen->colourItem);
    ASSERT_TRUE(ToolkitEnvironment::settle());

    ToolkitEnvironment::tap(*content->view());
    EXPECT_EQ(log->back(), "content touched") << "a tap inside reaches the content";
    EXPECT_EQ(screen->presentedViewController(), content);
    log->clear();

    ToolkitEnvironment::tap(Point{187, 600});
    EXPECT_EQ(screenTaps, 0) << "the tap outside must not reach the screen beneath";
    // The popover never made the presenter disappear, so dismissal logs no appearance calls for
    // it. Did-disappear waits for the animation.
    EXPECT_EQ(*log, (CallLog{"content viewWillDisappear"}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(*log, (CallLog{"content viewWillDisappear", "content viewDidDisappear"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(content->presentingViewController(), nullptr);
    EXPECT_EQ(content->view()->window(), nullptr);

    // The same point as before now reaches the button, which shows that the earlier zero was the
    // popover's doing and not a missed target.
    ToolkitEnvironment::tap(Point{187, 600});
    EXPECT_EQ(screenTaps, 1) << "with the popover gone the screen takes taps again";
}

TEST_F(PresentationTest, APresentedScreenDismissesItselfAndTheCompletionRunsWhenItIsGone) {
    presentPopover(screen->colourItem);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    int completions = 0;
    content->dismissViewControllerAnimated(true, [&] {
        ++completions;
        // The completion runs after the link to the presenter is cleared, so code in it may
        // present something else.
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    });
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(screen->presentedViewController(), content) << "still shown while it fades";
    // The ignored call drops its completion too, or the count would reach 2.
    content->dismissViewControllerAnimated(true, [&] { ++completions; });
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(completions, 1) << "a second dismissal while one runs does nothing";
    EXPECT_EQ(log->back(), "content viewDidDisappear");

    // Asking to leave (the Escape key) takes a popover away as a tap outside does.
    content = std::make_shared<Content>(log);
    presentPopover(screen->colourItem);
    content->presentationController()->userRequestedDismissal();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, FullScreenSlidesUpOverTheStackWhichDisappears) {
    screen->presentViewController(content, true);
    EXPECT_EQ(*log, (CallLog{"content viewDidLoad", "content viewWillAppear", "screen viewWillDisappear"}));
    EXPECT_EQ(content->presentationController()->presentationStyle(), ModalPresentationStyle::FullScreen);
    // The view's frame is final from the start; the slide shows only in presentationFrame, read
    // halfway below, which must lie strictly between the top and the 667 point bottom.
    EXPECT_EQ(inWindow(*content->view()), window->bounds());
    ToolkitEnvironment::advance(ui::PresentationController::kFullScreenDuration / 2);
    const Rect shown = content->view()->presentationFrame();
    EXPECT_GT(shown.minY(), 0);
    EXPECT_LT(shown.minY(), 667);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(*log, (CallLog{"content viewDidLoad", "content viewWillAppear", "screen viewWillDisappear",
                             "content viewDidAppear", "screen viewDidDisappear"}));

    // Only one presentation at a time.
    auto other = RecordingViewController::create("other", log);
    screen->presentViewController(other, false);
    EXPECT_EQ(screen->presentedViewController(), content);
    // The refusal comes before the view is touched, so the rejected screen is not even loaded.
    EXPECT_FALSE(other->isViewLoaded());

    log->clear();
    // The stack is the presenting controller, so dismissing through it removes the content just as
    // dismissing the content itself does.
    navigation->dismissViewControllerAnimated(true);
    EXPECT_EQ(*log, (CallLog{"content viewWillDisappear", "screen viewWillAppear"}));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(*log, (CallLog{"content viewWillDisappear", "screen viewWillAppear", "content viewDidDisappear",
                             "screen viewDidAppear"}));
    EXPECT_EQ(window->subviews().back(), navigation->view()) << "the presentation left the window";
}

TEST_F(PresentationTest, DismissingFromBelowTakesAwayWhatThePresentedScreenPresented) {
    screen->presentViewController(content, false);
    auto above = RecordingViewController::create("above", log);
    content->presentViewController(above, false);
    EXPECT_EQ(content->presentedViewController(), above);
    EXPECT_EQ(above->presentingViewController(), content);
    log->clear();
    // Called on the lowest screen of the chain screen, content, above. Both presentations go, and
    // the topmost is told first, as the last check shows.
    screen->dismissViewControllerAnimated(false);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(content->presentedViewController(), nullptr);
    EXPECT_EQ(above->view()->window(), nullptr);
    EXPECT_EQ(content->view()->window(), nullptr);
    EXPECT_EQ(log->front(), "above viewWillDisappear");
}

TEST_F(PresentationTest, AScreenNotInAWindowPresentsNothing) {
    auto loose = RecordingViewController::create("loose", log);
    loose->presentViewController(content, false);
    // The request is dropped without an error and before the content's view loads, so callers must
    // check presentedViewController if they need to know.
    EXPECT_EQ(loose->presentedViewController(), nullptr);
    EXPECT_FALSE(content->isViewLoaded());
}

}  // namespace
