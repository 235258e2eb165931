#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/Artist.h"
#include "platform/controllers/TableViewController.h"

// A new sketch session: a title row and a switch row under "Add title", then
// the friends of "friends" to invite, several at once, each marked with a
// check while selected. The navigation toolbar (which starts the session)
// shows once a friend is chosen and hides when nothing is selected any more.
class SessionSetupTableViewController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    std::optional<std::vector<std::shared_ptr<Artist>>> friends;

    void viewDidLoad() override;
    // Reads "friends" again; the refresh control's action.
    virtual void refreshFriends(const std::shared_ptr<ui::Object>& sender);
    // Hides the navigation toolbar, animated.
    void viewWillAppear(bool animated) override;

    virtual std::shared_ptr<ui::TableViewCell> textCellForIndexPath(const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> switchCellForIndexPath(const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> friendCellForIndexPath(const ui::IndexPath& indexPath);
    virtual void addCheckMarkToCell(ui::TableViewCell& cell, bool animated);
    virtual void removeCheckMarkFromCell(ui::TableViewCell& cell, bool animated);

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // Hands nothing to the turn.
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override;
};
