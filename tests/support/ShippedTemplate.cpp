#include "support/ShippedTemplate.h"

#include <string>

#include <gtest/gtest.h>

#include "app/ViewController.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace test {

std::shared_ptr<ui::Storyboard> shippedTemplate() {
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Main", error);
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
    if (!ToolkitEnvironment::settle() || !TestRunLoop::runUntilIdle() || !ToolkitEnvironment::settle())
        ADD_FAILURE() << "the feed and its pictures did not settle";
    screen.feed = std::dynamic_pointer_cast<FeedTableViewController>(screen.navigation->topViewController());
    if (!screen.feed) ADD_FAILURE() << "the begin button did not lead to the feed";
    return screen;
}

TurnScreen openTurnScreen() {
    TurnScreen screen;
    auto feed = openFeed();
    screen.board = feed.board;
    screen.navigation = feed.navigation;
    screen.window = feed.window;
    if (!feed.feed) return screen;
    ToolkitEnvironment::tap(*feed.feed->newSketchButton.lock());
    if (!ToolkitEnvironment::settle()) ADD_FAILURE() << "the push of the turn screen did not settle";
    screen.turn = std::dynamic_pointer_cast<WhiteboardViewController>(screen.navigation->topViewController());
    if (!screen.turn) ADD_FAILURE() << "the new sketch button did not lead to the turn screen";
    return screen;
}

}  // namespace test
