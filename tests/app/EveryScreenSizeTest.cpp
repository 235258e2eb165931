// Every screen of the shipped template, on each phone size: its controls are
// on screen, clear of the bars and of each other, the round buttons centred,
// and the turn can be finished.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/FinishedSketchViewController.h"
#include "support/ScreenLayoutCheck.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Each test runs once for each phone size, which is the test's parameter.
class EveryScreenSizeTest : public test::ToolkitTest, public ::testing::WithParamInterface<ui::Size> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Set before the test body makes its window and screens, so that they are laid out for
        // this size from the start.
        ToolkitEnvironment::configureScreen(GetParam());
    }
    // "feed at 320x568", for failure messages.
    std::string at(const std::string& screen) const {
        // The casts drop the decimals that to_string would print for a floating-point size.
        return screen + " at " + std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height));
    }
    // Taps `view` and lets everything settle.
    static void tapAndSettle(const ui::View& view) {
        ToolkitEnvironment::tap(view);
        // A failed assertion leaves only this helper, not the test that called it. The tests
        // therefore check for themselves that the tap opened what they expect.
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }
    // Works only while a pushed screen is on top, as it taps the bar's back button.
    static void back(ui::NavigationController& navigation) {
        tapAndSettle(*navigation.navigationBar()->backButton());
    }
};

TEST_P(EveryScreenSizeTest, TheStartScreenCentresItsBeginButton) {
    auto board = test::shippedTemplate();
    ASSERT_TRUE(board);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(board->instantiateInitialViewController());
    auto window = test::showInWindow(navigation);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    // The leading colons pick the app's own class at global scope.
    auto start = std::dynamic_pointer_cast<::ViewController>(navigation->topViewController());
    ASSERT_TRUE(start);
    test::expectControlsLaidOut(*window, *navigation, at("start"));
    // Outlets are weak pointers, so each is locked for the length of the check. The screen that
    // owns the views is held by `navigation`.
    test::expectCentredAcross(*start->beginButton.lock(), *window, at("start"));
    test::expectCentredAcross(*start->logoImageView.lock(), *window, at("start"));
}

// Goes from the feed to one screen after another and comes back each time, because the next tap
// needs the feed's own rows or bar buttons on screen.
TEST_P(EveryScreenSizeTest, TheFeedAndTheScreensItLeadsToFitTheScreen) {
    auto feed = test::openFeed();
    ASSERT_TRUE(feed.feed);
    auto& navigation = *feed.navigation;
    test::expectControlsLaidOut(*feed.window, navigation, at("feed"));
    test::expectCentredAcross(*feed.feed->newSketchButton.lock(), *feed.window, at("feed"));

    tapAndSettle(*feed.feed->tableView()->cellForRowAtIndexPath({0, 0}));
    // Without this, a tap that opened nothing would have the feed checked a second time and pass
    // under the detail screen's name.
    ASSERT_NE(navigation.topViewController(), feed.feed) << at("sketch detail") << ": the card did not open";
    test::expectControlsLaidOut(*feed.window, navigation, at("sketch detail"));
    back(navigation);

    // Both bar items are fetched before the loop opens anything. The name in each pair only labels
    // the failure messages.
    for (const auto& [name, item] : {std::pair{"profile", feed.feed->navigationItem()->leftBarButtonItems()[0]},
                                     std::pair{"invites", feed.feed->navigationItem()->rightBarButtonItems()[0]}}) {
        tapAndSettle(*item->view());
        ASSERT_NE(navigation.topViewController(), feed.feed) << at(name) << ": the bar button did not open it";
        test::expectControlsLaidOut(*feed.window, navigation, at(name));
        back(navigation);
    }

    // Last in the tour, so there is no way back to the feed to take.
    ASSERT_TRUE(test::openSessionSetup(feed));
    test::expectControlsLaidOut(*feed.window, navigation, at("session setup"));
}

// Follows one turn to its end: both pickers are opened and closed, then the submit button and its
// alert must lead to the finished screen.
TEST_P(EveryScreenSizeTest, TheTurnItsPickersAndTheFinishedScreenFitAndTheTurnCanBeFinished) {
    auto screen = test::openTurnScreen();
    ASSERT_TRUE(screen.turn);
    auto& navigation = *screen.navigation;
    auto& window = *screen.window;
    test::expectControlsLaidOut(window, navigation, at("turn"));

    for (const auto& [name, item] : {std::pair{"colour picker", screen.turn->colorPickerButton.lock()},
                                     std::pair{"width picker", screen.turn->lineWidthButton.lock()}}) {
        tapAndSettle(*item->view());
        auto picker = navigation.presentedViewController();
        ASSERT_TRUE(picker) << at(name) << ": the bar button presented nothing";
        // The picker's bounds are in its own coordinates. Converting them to the window's makes
        // them comparable with the window's edges, wherever the picker was placed.
        const ui::Rect shown = picker->view()->convertRectToView(picker->view()->bounds(), nullptr);
        EXPECT_TRUE(shown.minX() >= 0 && shown.minY() >= 0 && shown.maxX() <= window.bounds().maxX() &&
                    shown.maxY() <= window.bounds().maxY())
            << at(name) << ": " << test::describeView(*picker->view()) << " is not inside the screen";
        // The picker has to be gone before the next tap, or it would still be presented when the
        // next button, or the alert, is looked for.
        navigation.dismissViewControllerAnimated(false);
        ASSERT_TRUE(ToolkitEnvironment::settle());
    }

    // The alert comes from a tap on the button where it is on screen.
    tapAndSettle(*screen.turn->submitButton.lock());
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(navigation.presentedViewController());
    ASSERT_TRUE(alert) << at("turn") << ": a tap on \"I'm done!\" presented no alert";
    EXPECT_EQ(alert->message(), "Are you sure you're done?");
    // Chosen by title, so the order of the buttons does not matter. If none is called "Yep!",
    // nothing is tapped and the check for the finished screen fails.
    for (const auto& button : alert->actionButtons())
        if (button->currentTitle() == "Yep!") tapAndSettle(*button);

    // The cast gives null for a screen of another class, so this also catches a turn screen that
    // stayed on top.
    auto finished = std::dynamic_pointer_cast<FinishedSketchViewController>(navigation.topViewController());
    ASSERT_TRUE(finished) << at("finished") << ": \"Yep!\" did not finish the turn";
    test::expectControlsLaidOut(window, navigation, at("finished"));
    test::expectCentredAcross(*finished->homeButton.lock(), window, at("finished"));
    test::expectCentredAcross(*finished->imageView.lock(), window, at("finished"));
}

// Five sizes for three tests make fifteen runs, from the narrowest phone, 320 wide, to the widest,
// 428.
INSTANTIATE_TEST_SUITE_P(Phones, EveryScreenSizeTest,
                         ::testing::Values(ui::Size{320, 568}, ui::Size{375, 667}, ui::Size{390, 844},
                                           ui::Size{414, 896}, ui::Size{428, 926}),
                         [](const auto& info) {
                             // Test names may not hold spaces or dots, so whole numbers are joined
                             // by an "x", as in 320x568.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

}  // namespace
