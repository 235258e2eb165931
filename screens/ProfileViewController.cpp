/*
 * Shows the user's own profile above a table that switches between their friends and their
 * sketches. refreshFriends reads both lists one after the other and stores them with their
 * messages before one reload. Count, row height, header and cells each ask showsFriends() again,
 * so a change of segment must be followed by a reload, which switchSelected does. The name, date
 * and picture are filled in once, when the view loads.
 */
#include "screens/ProfileViewController.h"

#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Label.h"
#include "screens/AvatarRow.h"
#include "screens/ListMessage.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"
#include "screens/SketchRow.h"
#include "screens/SocialSource.h"

bool ProfileViewController::showsFriends() const {
    auto control = displaySwitch.lock();
    // Friends are segment 0; any other segment, or a control that is gone, means the sketches.
    return control && control->selectedSegmentIndex() == 0;
}

void ProfileViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshFriends:", ui::ControlEvent::ValueChanged);
    // Shares the refresh control's path; the sender is not used, so null will do.
    refreshFriends(nullptr);
    // The picture view is dereferenced without a test, so it must be connected and alive when the
    // view loads.
    applyAvatarRingStyle(*iconImageView.lock());
    // Without a profile the labels and picture stay as they were.
    if (const auto person = SocialSource::current()->ownProfile()) {
        if (auto label = nameLabel.lock()) label->setText(person->name);
        if (auto label = joinDateLabel.lock()) label->setText(person->detail);
        iconImageView.lock()->setImage(person->avatar);
    }
}

// Both lists are already held, so switching needs no new read.
void ProfileViewController::switchSelected(const std::shared_ptr<ui::Object>&) { tableView()->reloadData(); }

void ProfileViewController::refreshFriends(const std::shared_ptr<ui::Object>&) {
    // Both lists are read before the table shows them and refreshing ends.
    auto source = SocialSource::current();
    // A weak reference lets the screen go while a read is under way; the late answer is then
    // dropped.
    std::weak_ptr<ProfileViewController> self = sharedAs<ProfileViewController>();
    source->readFriends([self, source](SocialSource::List<Artist> people) {
        // The second read starts only once the first has answered. The lambda is mutable so that
        // the captured people can be moved out of it.
        source->readOwnSketches([self, people = std::move(people)](SocialSource::List<Sketch> drawn) mutable {
            auto screen = self.lock();
            if (!screen) return;
            // All four members change before the reload, so the rows and the message above them
            // come from the same refresh.
            screen->friends = std::move(people.records);
            screen->sketches = std::move(drawn.records);
            screen->friendsMessage_ = std::move(people.message);
            screen->sketchesMessage_ = std::move(drawn.message);
            screen->tableView()->reloadData();
            if (auto control = screen->refreshControl()) control->endRefreshing();
        });
    });
}

std::optional<double> ProfileViewController::heightForHeaderInSection(ui::TableView&, std::int64_t) {
    // Without a message this is absent, and viewForHeaderInSection returns null for the same case.
    return listMessageHeight(showsFriends() ? friendsMessage_ : sketchesMessage_);
}

std::shared_ptr<ui::View> ProfileViewController::viewForHeaderInSection(ui::TableView&, std::int64_t) {
    return makeListMessageLabel(showsFriends() ? friendsMessage_ : sketchesMessage_);
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::friendCellForIndexPath(const ui::IndexPath& indexPath) {
    // Needs `friends` present and the row in range; numberOfRowsInSection sees to this by counting
    // an absent list as empty.
    const auto& artist = (*friends)[static_cast<std::size_t>(indexPath.row)];
    return dequeueAvatarRow(*tableView(), indexPath, artist, artist->firstname, &Artist::icon, &Artist::loadIcon);
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::sketchCellForIndexPath(const ui::IndexPath& indexPath) {
    auto cell = tableView()->dequeueReusableCellWithIdentifier("sketchCell", indexPath);
    // The sketch is found by row alone, as the table has a single section.
    configureSketchRow(*cell, (*sketches)[static_cast<std::size_t>(indexPath.row)], shared_from_this());
    return cell;
}

void ProfileViewController::upvote(const std::shared_ptr<ui::Object>& sender) {
    // The sketch is looked up from the sender's row in `sketches` when the action arrives, so no
    // sketch has to be stored with the button.
    upvoteSketch(sketchOfRow(*tableView(), sender, sketches), sender);
}

std::int64_t ProfileViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t ProfileViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    // A list not read yet gives 0 rows, which keeps the cell methods from dereferencing it.
    if (showsFriends()) return friends ? static_cast<std::int64_t>(friends->size()) : 0;
    return sketches ? static_cast<std::int64_t>(sketches->size()) : 0;
}

double ProfileViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The two kinds of row differ in height, so this must follow the same choice as
    // cellForRowAtIndexPath.
    return showsFriends() ? 119.0 : 325.0;
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPath& indexPath) {
    // The row index belongs to whichever list is on show, so this choice has to match the one made
    // when the rows were counted.
    return showsFriends() ? friendCellForIndexPath(indexPath) : sketchCellForIndexPath(indexPath);
}
