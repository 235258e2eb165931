/*
 * Collects what a new sketch needs (title, public or not, friends to invite) and starts it when
 * the segue to the whiteboard runs. refreshFriends stores the friends and reloads the table, whose
 * row and header methods then read `friends` and `message_`. The person's choices are not copied
 * into fields: prepareForSegue reads them from the title row, the switch and the table's selection
 * at the last moment.
 */
#include "screens/SessionSetupTableViewController.h"

#include "drawing/WhiteboardViewController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Switch.h"
#include "platform/views/TextField.h"
#include "screens/ListMessage.h"
#include "screens/RowStyles.h"
#include "screens/SocialSource.h"
#include "screens/TitleRow.h"


void SessionSetupTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFriends:", ui::ControlEvent::ValueChanged);
    applyListScreenStyle(*tableView());
    // With the sample source the completion runs inside this call, so the friends are there when
    // it returns; the server's answer comes later.
    refreshFriends(nullptr);
    tableView()->setAllowsMultipleSelection(true);
}

void SessionSetupTableViewController::refreshFriends(const std::shared_ptr<ui::Object>&) {
    // Held weakly: an answer can come after the screen is gone, and is then dropped instead of
    // keeping the screen alive.
    std::weak_ptr<SessionSetupTableViewController> self = sharedAs<SessionSetupTableViewController>();
    SocialSource::current()->readFriends([self](SocialSource::List<Artist> people) {
        auto screen = self.lock();
        if (!screen) return;
        // Records and sentence are replaced together, so an old sentence does not stand above new
        // friends, and both are in place before the table reloads.
        screen->friends = std::move(people.records);
        screen->message_ = std::move(people.message);
        screen->tableView()->reloadData();
        if (auto control = screen->refreshControl()) control->endRefreshing();
    });
}

void SessionSetupTableViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

std::shared_ptr<ui::TableViewCell> SessionSetupTableViewController::switchCellForIndexPath(
    const ui::IndexPath& indexPath) {
    auto cell = tableView()->dequeueReusableCellWithIdentifier("switchCell", indexPath);
    // Remembered for prepareForSegue, and only weakly, since the cell's view tree owns the switch.
    publicSwitch_ = firstSubviewOf<ui::Switch>(*cell);
    return cell;
}

std::int64_t SessionSetupTableViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

std::optional<std::string> SessionSetupTableViewController::titleForHeaderInSection(ui::TableView&,
                                                                                    std::int64_t section) {
    if (section == 0) return "Add title";
    // The friends' sentence, when there are none or they could not be read,
    // stands in the header in place of its title.
    return message_ ? message_ : "Invite some friends";
}

std::optional<double> SessionSetupTableViewController::heightForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == kPeopleSection ? listMessageHeight(message_) : std::nullopt;
}

double SessionSetupTableViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return 120.0;
    return indexPath.row == 0 ? 75.0 : 50.0;
}

std::int64_t SessionSetupTableViewController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    if (section == 0) return 2;
    // Until the first answer `friends` is absent and the section has no rows.
    return friends ? static_cast<std::int64_t>(friends->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> SessionSetupTableViewController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return friendCellForIndexPath(indexPath);
    return indexPath.row == 0 ? textCellForIndexPath(indexPath) : switchCellForIndexPath(indexPath);
}

void SessionSetupTableViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Taps on the title and switch rows must neither mark a friend nor show the toolbar.
    if (indexPath.section != kPeopleSection) return;
    FriendPickerTableViewController::didSelectRowAtIndexPath(table, indexPath);
    if (auto navigation = navigationController()) navigation->setToolbarHidden(false, true);
}

void SessionSetupTableViewController::didDeselectRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) {
    if (indexPath.section != kPeopleSection) return;
    FriendPickerTableViewController::didDeselectRowAtIndexPath(table, indexPath);
    // With two friends marked, unmarking one leaves the toolbar up; unmarking the second hides it.
    if (!table.indexPathsForSelectedRows().empty()) return;
    if (auto navigation = navigationController()) navigation->setToolbarHidden(true, true);
}

void SessionSetupTableViewController::prepareForSegue(const ui::StoryboardSegue& segue,
                                                      const std::shared_ptr<ui::Object>&) {
    // Only a segue to a whiteboard starts a sketch; with any other destination the source is not
    // called.
    auto turn = std::dynamic_pointer_cast<WhiteboardViewController>(segue.destinationViewController());
    if (!turn) return;
    SocialSource::NewSketch sketch;
    sketch.title = titleText();
    if (sketch.title.empty()) sketch.title = kUntitled;
    // When the switch row was not made or its switch is gone, NewSketch's default stands: public.
    if (auto toggle = publicSwitch_.lock()) sketch.isPublic = toggle->isOn();
    for (const auto& chosen : tableView()->indexPathsForSelectedRows()) {
        // The selection is checked against the list as it is now: a row of the first section, or
        // one past the end of the friends, adds no invitee.
        if (chosen.section == kPeopleSection && friends && chosen.row < static_cast<std::int64_t>(friends->size()))
            sketch.invitees.push_back((*friends)[static_cast<std::size_t>(chosen.row)]);
    }
    turn->lineSink = SocialSource::current()->startSketch(sketch);
}
