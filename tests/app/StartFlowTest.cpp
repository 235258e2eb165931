// The shipped template: a navigation stack opening on the start screen,
// whose begin button puts the feed in its place; the feed leads to the turn.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Opens the shipped "Main" storyboard in a window for each test and keeps hold of its navigation
// controller and start screen.
class StartFlowTest : public test::ToolkitTest {
protected:
    // The base class sets up first, before any toolkit object is made. A failed ASSERT here keeps
    // the test body from running, so the tests may use these members without checking them for
    // null.
    void SetUp() override {
        ToolkitTest::SetUp();
        std::string error;
        board = ui::Storyboard::storyboardWithName("Main", error);
        ASSERT_TRUE(board) << error;
        navigation = std::dynamic_pointer_cast<ui::NavigationController>(board->instantiateInitialViewController());
        ASSERT_TRUE(navigation);
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(navigation);
        // The leading :: picks the app's own ViewController, not the toolkit's ui::ViewController.
        start = std::dynamic_pointer_cast<::ViewController>(navigation->topViewController());
        ASSERT_TRUE(start);
    }

    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    // Shared ownership keeps the start screen alive after it leaves the stack, so a test can still
    // ask whether its view is in a window.
    std::shared_ptr<::ViewController> start;
};

TEST_F(StartFlowTest, TheStartScreenFillsTheScreenWithoutANavigationBar) {
    EXPECT_EQ(start->sceneId(), "start");
    // With the bar hidden the view gets the whole screen; compare the feed's frame in the next
    // test, which starts below the bar.
    EXPECT_EQ(start->view()->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->navigationBar()->alpha(), 0);
}

TEST_F(StartFlowTest, TheBeginButtonPutsTheFeedInPlaceOfTheStartScreen) {
    ToolkitEnvironment::tap(*start->beginButton.lock());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // One controller means the feed replaced the start screen instead of being pushed on top of
    // it.
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    auto feed = std::dynamic_pointer_cast<FeedTableViewController>(navigation->topViewController());
    ASSERT_TRUE(feed);
    EXPECT_EQ(start->view()->window(), nullptr);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // The top 44 points are left to the navigation bar, which is now shown; the view's bottom edge
    // is at 44 + 623 = 667.
    EXPECT_EQ(feed->view()->frame(), (ui::Rect{0, 44, 375, 623}));
    EXPECT_EQ(feed->navigationItem()->title(), "Sketches");
    ASSERT_EQ(feed->navigationItem()->leftBarButtonItems().size(), 1u);
    EXPECT_EQ(feed->navigationItem()->leftBarButtonItems()[0]->title(), "Profile");
    ASSERT_EQ(feed->navigationItem()->rightBarButtonItems().size(), 1u);
    EXPECT_EQ(feed->navigationItem()->rightBarButtonItems()[0]->title(), "Invites");
    EXPECT_TRUE(navigation->navigationBar()->backButton()->isHidden())
        << "the feed is the first screen: nothing to go back to";
}

// The turn is reached from the feed through the session setup, which it
// replaces, so going back leads to the feed; so does the finished screen's
// Home, which pops to the first screen.
TEST_F(StartFlowTest, TheTurnTakesTheSessionSetupsPlaceAndBackReturnsToTheFeed) {
    // The checks below use the navigation controller returned with the turn, not the fixture's.
    auto turn = test::openTurnScreen();
    ASSERT_TRUE(turn.turn);
    // Feed and turn only: the session setup between them is gone.
    ASSERT_EQ(turn.navigation->viewControllers().size(), 2u);
    auto feed = std::dynamic_pointer_cast<FeedTableViewController>(turn.navigation->viewControllers()[0]);
    ASSERT_TRUE(feed);
    EXPECT_EQ(turn.turn->sceneId(), "whiteboard");
    EXPECT_EQ(turn.turn->view()->backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(turn.turn->view()->frame(), (ui::Rect{0, 44, 375, 623}));
    EXPECT_TRUE(turn.navigation->isToolbarHidden()) << "the setup's toolbar went with it";
    // The back button says "Feed" although the feed's own title is "Sketches", so its text isn't
    // simply the previous screen's title.
    EXPECT_EQ(turn.navigation->navigationBar()->backButton()->currentTitle(), "Feed");
    // The feed is still on the stack, but a covered screen's view is taken out of the window.
    EXPECT_EQ(feed->view()->window(), nullptr);

    ToolkitEnvironment::tap(*turn.navigation->navigationBar()->backButton());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The vectors compare pointers, so going back must bring up the same feed object, not a new
    // one.
    EXPECT_EQ(turn.navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{feed}));
    EXPECT_EQ(feed->view()->frame(), (ui::Rect{0, 44, 375, 623}));
}

}  // namespace
