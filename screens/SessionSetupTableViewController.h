#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/Artist.h"
#include "screens/FriendPickerTableViewController.h"

namespace ui {
class Switch;
class TextField;
}  // namespace ui

// A new sketch session: a title row and a switch row under "Add title", then
// the friends of the social source ("friends" of the sample data) to invite,
// several at once, each marked with a check while selected. The navigation
// toolbar (which starts the session) shows once a friend is chosen and hides
// when nothing is selected any more.
class SessionSetupTableViewController : public FriendPickerTableViewController {
public:
    using FriendPickerTableViewController::FriendPickerTableViewController;

    // The title of a sketch whose title row was left empty.
    static constexpr const char* kUntitled = "Untitled sketch";

    std::optional<std::vector<std::shared_ptr<Artist>>> friends;

    void viewDidLoad() override;
    // Reads "friends" again; the refresh control's action.
    virtual void refreshFriends(const std::shared_ptr<ui::Object>& sender);
    // Hides the navigation toolbar, animated.
    void viewWillAppear(bool animated) override;

    // The "switchCell" row as the template made it.
    virtual std::shared_ptr<ui::TableViewCell> switchCellForIndexPath(const ui::IndexPath& indexPath);

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // A friend marked shows the toolbar; the last selection gone hides it.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // Hands the turn where its lines go: the social source's new sketch with
    // the typed title (kUntitled when empty), the switch's public setting and
    // the chosen friends as invitees (with the sample data: nowhere).
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override;

protected:
    const std::optional<std::vector<std::shared_ptr<Artist>>>& people() const override { return friends; }

private:
    std::optional<std::string> message_;
    std::weak_ptr<ui::Switch> publicSwitch_;
};
