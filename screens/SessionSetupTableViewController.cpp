/*
 * Drives a two-section table: section 0 holds two fixed rows and section 1 one row per entry of
 * `friends`. The first load and the refresh control both go through refreshFriends, which replaces
 * the list and then reloads the table. The base class sees the same list through people().
 * Selecting or deselecting a friend goes to the base class first and then decides whether the
 * navigation toolbar shows.
 */
#include "screens/SessionSetupTableViewController.h"

#include "model/SampleData.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "screens/RowStyles.h"

void SessionSetupTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFriends:", ui::ControlEvent::ValueChanged);
    applyListScreenStyle(*tableView());
    // The handler ignores its sender, so the first fill can pass null.
    refreshFriends(nullptr);
    tableView()->setAllowsMultipleSelection(true);
}

void SessionSetupTableViewController::refreshFriends(const std::shared_ptr<ui::Object>&) {
    friends = readSampleData<Artist>("friends");
    tableView()->reloadData();
    // The list is read before this point, within the same call, so the control can stop as soon as
    // the reload has been asked for.
    if (auto control = refreshControl()) control->endRefreshing();
}

void SessionSetupTableViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

std::shared_ptr<ui::TableViewCell> SessionSetupTableViewController::switchCellForIndexPath(
    const ui::IndexPath& indexPath) {
    return tableView()->dequeueReusableCellWithIdentifier("switchCell", indexPath);
}

std::int64_t SessionSetupTableViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

std::optional<std::string> SessionSetupTableViewController::titleForHeaderInSection(ui::TableView&,
                                                                                    std::int64_t section) {
    return section == 0 ? "Add title" : "Invite some friends";
}

double SessionSetupTableViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return 120.0;
    return indexPath.row == 0 ? 75.0 : 50.0;
}

std::int64_t SessionSetupTableViewController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    if (section == 0) return 2;
    // An absent list counts as zero rows, so the table may ask before the first refresh has filled
    // it.
    return friends ? static_cast<std::int64_t>(friends->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> SessionSetupTableViewController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return friendCellForIndexPath(indexPath);
    return indexPath.row == 0 ? textCellForIndexPath(indexPath) : switchCellForIndexPath(indexPath);
}

void SessionSetupTableViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Rows outside the friends section stop here: they neither reach the base class nor bring up
    // the toolbar.
    if (indexPath.section != kPeopleSection) return;
    FriendPickerTableViewController::didSelectRowAtIndexPath(table, indexPath);
    if (auto navigation = navigationController()) navigation->setToolbarHidden(false, true);
}

void SessionSetupTableViewController::didDeselectRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) {
    if (indexPath.section != kPeopleSection) return;
    FriendPickerTableViewController::didDeselectRowAtIndexPath(table, indexPath);
    // Any row still selected keeps the toolbar up: with three friends chosen and one deselected,
    // two paths remain and the method returns here.
    if (!table.indexPathsForSelectedRows().empty()) return;
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

void SessionSetupTableViewController::prepareForSegue(const ui::StoryboardSegue&, const std::shared_ptr<ui::Object>&) {}
