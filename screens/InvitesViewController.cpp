/*
 * Shows one of two lists of invitations, chosen by a segmented control, and opens the sketch of a
 * tapped one. A refresh reads the friends' list, then the public one, and stores both with their
 * messages before a single reload. The table's callbacks go through showsFriends(), listShown()
 * and messageShown(), so count, header and rows agree as long as every segment change is followed
 * by a reload. Reads answer through callbacks that hold the screen weakly.
 */
#include "screens/InvitesViewController.h"

#include <algorithm>

#include "platform/graphics/Font.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"
#include "platform/template/Storyboard.h"
#include "screens/CommentController.h"
#include "screens/ListMessage.h"
#include "screens/RecordPicture.h"
#include "screens/RowStyles.h"
#include "screens/SocialSource.h"

// Segment 0 means friends. When the control is gone the answer is false, so the public list is
// shown.
bool InvitesViewController::showsFriends() const {
    auto control = inviteSwitch.lock();
    return control && control->selectedSegmentIndex() == 0;
}

// Returns a reference to the member itself, absent until the first read has answered; callers test
// it before counting.
const std::optional<std::vector<std::shared_ptr<Invite>>>& InvitesViewController::listShown() const {
    return showsFriends() ? invites : anonymous;
}

// Nothing is read from the source here: both lists are already held, so a reload is enough to swap
// them.
void InvitesViewController::onSwitchSelected(const std::shared_ptr<ui::Object>&) { tableView()->reloadData(); }

void InvitesViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    if (auto control = refreshControl())
        control->addTarget(shared_from_this(), "refreshInvites:", ui::ControlEvent::ValueChanged);
    applyListScreenStyle(*tableView());
    // The first load takes the same path as a pull to refresh; the sender is not used, so null
    // will do.
    refreshInvites(nullptr);
}

void InvitesViewController::refreshInvites(const std::shared_ptr<ui::Object>&) {
    // Both lists are read before the table shows them and refreshing ends.
    auto source = SocialSource::current();
    // Held weakly, so a read still under way does not keep a closed screen alive.
    std::weak_ptr<InvitesViewController> self = sharedAs<InvitesViewController>();
    // The source is captured as well, because the second read is started from inside the first
    // one's callback.
    source->readInvites([self, source](SocialSource::List<Invite> fromFriends) {
        // The lambda is mutable so that the captured friends' list can be moved into the screen
        // rather than copied.
        source->readPublicInvites([self, fromFriends = std::move(fromFriends)](SocialSource::List<Invite> open) mutable {
            auto screen = self.lock();
            if (!screen) return;
            // Lists and messages are replaced together, before the reload, so the table never
            // pairs a new list with an old message.
            screen->invites = std::move(fromFriends.records);
            screen->anonymous = std::move(open.records);
            screen->invitesMessage_ = std::move(fromFriends.message);
            screen->anonymousMessage_ = std::move(open.message);
            screen->tableView()->reloadData();
            if (auto control = screen->refreshControl()) control->endRefreshing();
        });
    });
}

const std::optional<std::string>& InvitesViewController::messageShown() const {
    return showsFriends() ? invitesMessage_ : anonymousMessage_;
}

std::int64_t InvitesViewController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t InvitesViewController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    const auto& list = listShown();
    // A list not read yet counts as no rows, which keeps cellForRowAtIndexPath from dereferencing
    // an absent one.
    return list ? static_cast<std::int64_t>(list->size()) : 0;
}

std::optional<std::string> InvitesViewController::titleForHeaderInSection(ui::TableView&, std::int64_t) {
    // A message takes the place of the title.
    if (const auto& message = messageShown()) return message;
    return showsFriends() ? "Sketch with friends!" : "Sketch with the public!";
}

std::optional<double> InvitesViewController::heightForHeaderInSection(ui::TableView&, std::int64_t) {
    // Depends on the same message as viewForHeaderInSection, so the taller header appears exactly
    // when the message label does.
    return listMessageHeight(messageShown());
}

std::shared_ptr<ui::View> InvitesViewController::viewForHeaderInSection(ui::TableView& table, std::int64_t section) {
    // The message label has its own style; what follows builds the ordinary title label.
    if (const auto& message = messageShown()) return makeListMessageLabel(message);
    auto label = ui::Label::create();
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    // If the font cannot be found, the label keeps the one it was created with.
    if (auto font = ui::Font::fontWithName("Avenir Book", 17)) label->setFont(*font);
    label->setTextColor(ui::Color::lightGrayColor());
    label->setText(titleForHeaderInSection(table, section).value_or(""));
    return label;
}

std::shared_ptr<ui::TableViewCell> InvitesViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("reuseIdentifier", indexPath);
    // The row must hold an image view under kPictureTag, since it is dereferenced for the ring
    // style below.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(cell->viewWithTag(kPictureTag));
    cell->setBackgroundColor(ui::Color::clearColor());
    applyAvatarRingStyle(*picture);
    // The index is not checked: it relies on the row count given from the same list.
    const auto& invite = (*listShown())[static_cast<std::size_t>(indexPath.row)];
    if (auto sentence = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(kSentenceTag)))
        sentence->setText(showsFriends() ? invite->firstname + " invited you!" : "Created by " + invite->firstname);
    showRecordPicture(invite, &Invite::preview, &Invite::loadPreview, picture);
    const auto selected = table.indexPathsForSelectedRows();
    const bool marked = std::find(selected.begin(), selected.end(), indexPath) != selected.end();
    // Set in both cases, because a reused cell may still carry the check mark of the row it showed
    // before.
    cell->setAccessoryType(marked ? ui::TableViewCell::AccessoryType::Checkmark : ui::TableViewCell::AccessoryType::None);
    return cell;
}

void InvitesViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& list = listShown();
    // Checked here because the list may have been replaced since the row was drawn: with 3
    // invitations left, a tap on row 3 is ignored.
    if (!list || indexPath.row >= static_cast<std::int64_t>(list->size())) return;
    const auto& invite = (*list)[static_cast<std::size_t>(indexPath.row)];
    std::weak_ptr<InvitesViewController> self = sharedAs<InvitesViewController>();
    // The index path is captured by value, since the reference may be gone when the sketch
    // arrives.
    SocialSource::current()->sketchOfInvite(invite, [self, indexPath](std::shared_ptr<Sketch> sketch) {
        auto screen = self.lock();
        // Without a sketch nothing opens, and the row is not deselected.
        if (!screen || !sketch) return;
        screen->tableView()->deselectRowAtIndexPath(indexPath, true);
        auto navigation = screen->navigationController();
        auto detail = std::dynamic_pointer_cast<CommentController>(
            screen->storyboard()->instantiateViewControllerWithIdentifier(CommentController::kScene));
        if (!navigation || !detail) return;
        // Handed over before the push, so the detail screen has its sketch by the time it is
        // shown.
        detail->sketch = std::move(sketch);
        navigation->pushViewController(detail, true);
    });
}
