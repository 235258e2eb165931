/*
 * Shows either friends or sketches below the profile header, in one section whose content follows
 * a segmented control. Both lists are loaded together, so a segment change only reloads the table.
 * Count, height and cell type are each decided by showsFriends, and they have to agree: an index
 * counted against one list must not be used on the other.
 */
#include "screens/ProfileViewController.h"

#include "model/SampleData.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/SegmentedControl.h"
#include "screens/AvatarRow.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"
#include "screens/SketchRow.h"

bool ProfileViewController::showsFriends() const {
    auto control = displaySwitch.lock();
    // Without a control, or with any index but 0, the answer is false and the sketches are shown.
    return control && control->selectedSegmentIndex() == 0;
}

void ProfileViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFriends:", ui::ControlEvent::ValueChanged);
    // Loads both lists at once through the refresh action, which does not use its sender.
    refreshFriends(nullptr);
    applyAvatarRingStyle(*iconImageView.lock());
}

void ProfileViewController::switchSelected(const std::shared_ptr<ui::Object>&) { tableView()->reloadData(); }

void ProfileViewController::refreshFriends(const std::shared_ptr<ui::Object>&) {
    friends = readSampleData<Artist>("friends");
    sketches = readSampleData<Sketch>("feed");
    tableView()->reloadData();
    if (auto control = refreshControl()) control->endRefreshing();
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::friendCellForIndexPath(const ui::IndexPath& indexPath) {
    // Reached from cellForRowAtIndexPath only while the friends segment is selected, where the row
    // count came from this list; an absent list has no rows, so the dereference holds.
    const auto& artist = (*friends)[static_cast<std::size_t>(indexPath.row)];
    return dequeueAvatarRow(*tableView(), indexPath, artist, artist->firstname, &Artist::icon, &Artist::loadIcon);
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::sketchCellForIndexPath(const ui::IndexPath& indexPath) {
    auto cell = tableView()->dequeueReusableCellWithIdentifier("sketchCell", indexPath);
    // The feed fills its rows with the same helper, also passing itself as the last argument, so a
    // change to the helper affects both screens.
    configureSketchRow(*cell, (*sketches)[static_cast<std::size_t>(indexPath.row)], shared_from_this());
    return cell;
}

void ProfileViewController::upvote(const std::shared_ptr<ui::Object>& sender) {
    raiseUpvoteTitle(sender);
}

std::int64_t ProfileViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t ProfileViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    // Each list is checked separately, so an absent one shows as an empty table while the other
    // segment still works.
    if (showsFriends()) return friends ? static_cast<std::int64_t>(friends->size()) : 0;
    return sketches ? static_cast<std::int64_t>(sketches->size()) : 0;
}

double ProfileViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Friend rows are 119 high and sketch rows 325, so a segment change alters the heights too and
    // takes a full reload.
    return showsFriends() ? 119.0 : 325.0;
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& indexPath) {
    return showsFriends() ? friendCellForIndexPath(indexPath) : sketchCellForIndexPath(indexPath);
}
