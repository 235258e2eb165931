/*
 * Reads a list of sketches, shows one row for each and passes the selected one on to the detail
 * screen. The row count, the rows and the hand-over all use feedItems, so both places that replace
 * it reload the table right after. The record goes over as a shared pointer, so a comment added on
 * the detail screen lands in the very Sketch the feed holds.
 */
#include "screens/FeedTableViewController.h"

#include "model/SampleData.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "screens/CommentController.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"
#include "screens/SketchRow.h"

void FeedTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFeed:", ui::ControlEvent::ValueChanged);
    applyListScreenStyle(*tableView());
    applyRoundButtonStyle(*newSketchButton.lock(), *view());
    feedItems = readSampleData<Sketch>("feed");
    tableView()->reloadData();
}

void FeedTableViewController::refreshFeed(const std::shared_ptr<ui::Object>&) {
    feedItems = readSampleData<Sketch>("feed2");
    tableView()->reloadData();
    // The read above has finished by the time it returns, so the refresh indicator can stop as
    // soon as the table is reloaded.
    if (auto control = refreshControl()) control->endRefreshing();
}

void FeedTableViewController::upvote(const std::shared_ptr<ui::Object>& sender) {
    raiseUpvoteTitle(sender);
}

void FeedTableViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

std::int64_t FeedTableViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

// The profile gives its sketch rows the same 325, and both screens fill them through
// configureSketchRow; change the two together.
double FeedTableViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 325.0; }

std::int64_t FeedTableViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    // An absent list counts as zero rows, so no row is requested that would dereference it.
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
    // The record is found through the table's selection, which didSelectRowAtIndexPath clears, so
    // this has to run before that deselection. Without a selected row, a CommentController as
    // destination or a list, nothing is handed over.
    const auto selected = tableView()->indexPathForSelectedRow();
    auto detail = std::dynamic_pointer_cast<CommentController>(segue.destinationViewController());
    if (!selected || !detail || !feedItems) return;
    detail->sketch = (*feedItems)[static_cast<std::size_t>(selected->row)];
}
