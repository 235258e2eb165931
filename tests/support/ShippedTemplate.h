#pragma once

#include <memory>

namespace ui {
class BarButtonItem;
class NavigationController;
class Storyboard;
class ViewController;
class Window;
}  // namespace ui
class FeedTableViewController;
class SessionSetupTableViewController;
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

// The session setup reached from `feed` by its new sketch button, settled.
std::shared_ptr<SessionSetupTableViewController> openSessionSetup(const FeedScreen& feed);
// The setup's toolbar item that starts the turn.
std::shared_ptr<ui::BarButtonItem> letsDrawItem(const SessionSetupTableViewController& setup);

// The turn screen as a player reaches it: the feed, its new sketch button,
// the first friend chosen on the session setup, then "Let's draw!", settled.
struct TurnScreen {
    std::shared_ptr<ui::Storyboard> board;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WhiteboardViewController> turn;
};
TurnScreen openTurnScreen();

}  // namespace test
