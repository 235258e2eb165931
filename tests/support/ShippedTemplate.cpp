/*
 * Drives the app's own storyboard to a given screen by tapping its buttons, so tests start from
 * the state a user would reach. Each step taps, waits for things to settle, then casts the
 * navigation controller's top screen to the expected class. The turn screen's path is built on the
 * feed's and the session setup's. A step that leads elsewhere records a test failure and leaves
 * the last pointer null, so callers check that pointer before they use it.
 */
#include "support/ShippedTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace test {

std::shared_ptr<ui::Storyboard> shippedTemplate() {
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
    // A recorded failure does not stop the test, so the null still reaches the caller.
    if (!board) ADD_FAILURE() << error;
    return board;
}

std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root) {
    auto window = ToolkitEnvironment::makeScreenWindow();
    window->setRootViewController(root);
    return window;
}

FeedScreen openFeed() {
    FeedScreen screen;
    screen.board = shippedTemplate();
    if (!screen.board) return screen;
    screen.navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen.board->instantiateInitialViewController());
    screen.window = showInWindow(screen.navigation);
    auto start = std::dynamic_pointer_cast<::ViewController>(screen.navigation->topViewController());
    ToolkitEnvironment::tap(*start->beginButton.lock());
    // The first settle finishes the move to the feed, the run loop then delivers the pictures, and
    // the second settle handles what their arrival changed. The first wait that fails skips the
    // rest.
    if (!ToolkitEnvironment::settle() || !TestRunLoop::runUntilIdle() || !ToolkitEnvironment::settle())
        ADD_FAILURE() << "the feed and its pictures did not settle";
    screen.feed = std::dynamic_pointer_cast<FeedTableViewController>(screen.navigation->topViewController());
    if (!screen.feed) ADD_FAILURE() << "the begin button did not lead to the feed";
    return screen;
}

std::shared_ptr<SessionSetupTableViewController> openSessionSetup(const FeedScreen& feed) {
    // `feed.feed` must not be null; openTurnScreen checks it before calling.
    ToolkitEnvironment::tap(*feed.feed->newSketchButton.lock());
    if (!ToolkitEnvironment::settle()) ADD_FAILURE() << "the session setup did not settle";
    auto setup = std::dynamic_pointer_cast<SessionSetupTableViewController>(feed.navigation->topViewController());
    if (!setup) ADD_FAILURE() << "the new sketch button did not lead to the session setup";
    return setup;
}

std::shared_ptr<ui::BarButtonItem> letsDrawItem(const SessionSetupTableViewController& setup) {
    // Found by its exact title, so a changed title in the template gives null here.
    for (const auto& item : setup.toolbarItems())
        if (item->title() == "Let's draw!") return item;
    return nullptr;
}

TurnScreen openTurnScreen() {
    TurnScreen screen;
    auto feed = openFeed();
    // Copied before the checks, so even an early return hands over what was opened, and these
    // objects outlive the local `feed`.
    screen.board = feed.board;
    screen.navigation = feed.navigation;
    screen.window = feed.window;
    if (!feed.feed) return screen;
    auto setup = openSessionSetup(feed);
    if (!setup) return screen;
    // A friend chosen brings up the toolbar that starts the turn.
    ToolkitEnvironment::tap(*setup->tableView()->cellForRowAtIndexPath({1, 0}));
    if (!ToolkitEnvironment::settle()) ADD_FAILURE() << "choosing a friend did not settle";
    auto start = letsDrawItem(*setup);
    // An item is no view itself; the tap needs the view that shows it in the toolbar.
    if (!start || !start->view()) {
        ADD_FAILURE() << "the session setup shows no \"Let's draw!\" button";
        return screen;
    }
    ToolkitEnvironment::tap(*start->view());
    if (!ToolkitEnvironment::settle()) ADD_FAILURE() << "the turn screen did not settle";
    screen.turn = std::dynamic_pointer_cast<WhiteboardViewController>(screen.navigation->topViewController());
    if (!screen.turn) ADD_FAILURE() << "\"Let's draw!\" did not lead to the turn screen";
    return screen;
}

}  // namespace test
