/*
 * Lists sketches in tall rows, with `feedItems` as the one list behind the rows, the upvotes and
 * the hand-over to the detail screen. Reading goes through readFeed, which replaces the list and
 * its message together once the source answers and then reloads the table. A read starts at load,
 * on a pull to refresh, and on later appearances when sketches are shared.
 */
#include "screens/FeedTableViewController.h"

#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "screens/CommentController.h"
#include "screens/ListMessage.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"
#include "screens/SketchRow.h"
#include "screens/SocialSource.h"

void FeedTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFeed:", ui::ControlEvent::ValueChanged);
    applyListScreenStyle(*tableView());
    applyRoundButtonStyle(*newSketchButton.lock(), *view());
    readFeed(false);
}

void FeedTableViewController::readFeed(bool again) {
    std::weak_ptr<FeedTableViewController> self = sharedAs<FeedTableViewController>();
    SocialSource::current()->readFeed(again, [self, again](SocialSource::List<Sketch> list) {
        auto screen = self.lock();
        if (!screen) return;
        screen->feedItems = std::move(list.records);
        screen->message_ = std::move(list.message);
        screen->tableView()->reloadData();
        // A read without `again` was not started by the control, and ending it there could cut
        // short a pull still waiting for its own answer. The list's content is not tested, so an
        // empty or failed read ends the refresh too.
        if (auto control = screen->refreshControl(); control && again) control->endRefreshing();
    });
}

void FeedTableViewController::refreshFeed(const std::shared_ptr<ui::Object>&) { readFeed(true); }

void FeedTableViewController::upvote(const std::shared_ptr<ui::Object>& sender) {
    upvoteSketch(sketchOfRow(*tableView(), sender, feedItems), sender);
}

std::optional<double> FeedTableViewController::heightForHeaderInSection(ui::TableView&, std::int64_t) {
    return listMessageHeight(message_);
}

std::shared_ptr<ui::View> FeedTableViewController::viewForHeaderInSection(ui::TableView&, std::int64_t) {
    return makeListMessageLabel(message_);
}

void FeedTableViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
    // Shared sketches change while the person is away: a turn just taken,
    // others' turns and comments.
    if (appearedBefore_ && SocialSource::current()->isShared()) readFeed(false);
    // Set after the test above, so the first appearance does not repeat the read that viewDidLoad
    // has just started.
    appearedBefore_ = true;
}

std::int64_t FeedTableViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

double FeedTableViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 325.0; }

std::int64_t FeedTableViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    // Before the first answer there is no list; reporting no rows then keeps cellForRowAtIndexPath
    // from reading an absent one.
    return feedItems ? static_cast<std::int64_t>(feedItems->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FeedTableViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("reuseIdentifier", indexPath);
    configureSketchRow(*cell, (*feedItems)[static_cast<std::size_t>(indexPath.row)], shared_from_this());
    return cell;
}

void FeedTableViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

void FeedTableViewController::prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>&) {
    if (segue.identifier() != kShowSketchSegue) return;
    // The row comes from the table's selection, so this has to run before didSelectRowAtIndexPath
    // clears it; with nothing selected the detail screen would be left without its sketch.
    const auto selected = tableView()->indexPathForSelectedRow();
    auto detail = std::dynamic_pointer_cast<CommentController>(segue.destinationViewController());
    if (!selected || !detail || !feedItems) return;
    // The pointer is shared, not the record copied, so counts and comments changed on the detail
    // screen are changed in this list's record too.
    detail->sketch = (*feedItems)[static_cast<std::size_t>(selected->row)];
}
