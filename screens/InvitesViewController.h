#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/Invite.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class SegmentedControl;
}

// Invitations to sketch, from the social source: from friends ("invites" of
// the sample data) on segment 0 of `inviteSwitch`, public sketches
// ("invites2") on any other. Each row shows the person's round picture and a
// sentence with their first name; a tap on a row whose invitation names a
// sketch opens that sketch's detail. The segment is read afresh for every
// count, header and row.
class InvitesViewController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    // The tags of each row's picture and sentence.
    static constexpr std::int64_t kPictureTag = 100;
    static constexpr std::int64_t kSentenceTag = 11;

    std::optional<std::vector<std::shared_ptr<Invite>>> invites;
    std::optional<std::vector<std::shared_ptr<Invite>>> anonymous;
    std::weak_ptr<ui::SegmentedControl> inviteSwitch;

    // The segmented control's action: the table follows the new segment.
    virtual void onSwitchSelected(const std::shared_ptr<ui::Object>& sender);
    void viewDidLoad() override;
    // Reads both lists again; the refresh control's action.
    virtual void refreshInvites(const std::shared_ptr<ui::Object>& sender);

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    // The list's sentence, when it is empty or could not be read, stands in
    // the header in place of its title.
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    bool showsFriends() const;
    const std::optional<std::vector<std::shared_ptr<Invite>>>& listShown() const;
    const std::optional<std::string>& messageShown() const;

    std::optional<std::string> invitesMessage_;
    std::optional<std::string> anonymousMessage_;
};
