/*
 * Walks through the screens in this process and records where their controls come to rest, in
 * coordinates a real mouse can be aimed at. The feed is measured first, then the session setup
 * opened from it, and last a turn screen opened on its own. Every rectangle is read while its
 * screen is still up, before the windows are removed.
 */
#include "support/TurnLayout.h"

#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace test {

TurnLayout layOutTurn() {
    const auto inWindow = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    TurnLayout layout;
    const auto feed = openFeed();
    layout.newSketchButton = inWindow(*feed.feed->newSketchButton.lock());
    layout.firstSketchPicture = inWindow(*feed.feed->tableView()->cellForRowAtIndexPath({0, 0})->viewWithTag(10));
    const auto setup = openSessionSetup(feed);
    layout.firstFriendRow = inWindow(*setup->tableView()->cellForRowAtIndexPath({1, 0}));
    // The tap lands on the rectangle just measured; settling lets animations and queued work
    // finish before the button and bars are measured.
    ToolkitEnvironment::tap(layout.firstFriendRow.center());
    ToolkitEnvironment::settle();
    layout.letsDrawButton = inWindow(*letsDrawItem(*setup)->view());
    layout.toolbar = inWindow(*feed.navigation->toolbar());
    layout.backButton = inWindow(*feed.navigation->navigationBar()->backButton());
    // The turn screen starts from an empty screen.
    ToolkitEnvironment::removeAllWindows();
    const auto screen = openTurnScreen();
    const auto& turn = *screen.turn;
    layout.colorButton = inWindow(*turn.colorPickerButton.lock()->view());
    layout.undoButton = inWindow(*turn.undoButton.lock());
    layout.canvasOrigin = screen.turn->view()->convertPointToView({0, 0}, nullptr);
    ToolkitEnvironment::removeAllWindows();
    return layout;
}

}  // namespace test
