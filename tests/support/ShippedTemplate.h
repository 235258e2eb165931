#pragma once

#include <memory>

namespace ui {
class NavigationController;
class Storyboard;
class ViewController;
class Window;
}  // namespace ui
class FeedTableViewController;
class WhiteboardViewController;

namespace test {

// The shipped screen template "Main"; null, with a test failure saying why,
// when it does not load.
std::shared_ptr<ui::Storyboard> shippedTemplate();

// A window covering the screen with `root` as its root screen.
std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root);

// The feed as a user reaches it: the template's first screen in a window,
// its begin button tapped, everything settled (pictures loaded).
struct FeedScreen {
    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<FeedTableViewController> feed;
};
FeedScreen openFeed();

// The turn screen as a player reaches it: the template's first screen in a
// window, its begin button tapped, then the feed's new sketch button, the
// push settled.
struct TurnScreen {
    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WhiteboardViewController> turn;
};
TurnScreen openTurnScreen();

}  // namespace test
