#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/Artist.h"
#include "model/Sketch.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class ImageView;
class Label;
class SegmentedControl;
}  // namespace ui

// A user's profile: the header the template lays out (name, join date, round
// picture; the social source may give its own), then the friends (segment 0
// of `displaySwitch`) or the sketches (any other segment) of the social
// source ("friends" and "feed" of the sample data). The segment is read
// afresh for every count, height and row.
class ProfileViewController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    std::optional<std::vector<std::shared_ptr<Artist>>> friends;
    std::optional<std::vector<std::shared_ptr<Sketch>>> sketches;
    std::weak_ptr<ui::Label> nameLabel;
    std::weak_ptr<ui::Label> joinDateLabel;
    std::weak_ptr<ui::ImageView> iconImageView;
    std::weak_ptr<ui::SegmentedControl> displaySwitch;

    void viewDidLoad() override;
    // The segmented control's action: the table follows the new segment.
    virtual void switchSelected(const std::shared_ptr<ui::Object>& sender);
    // Reads both lists again; the refresh control's action.
    virtual void refreshFriends(const std::shared_ptr<ui::Object>& sender);
    virtual std::shared_ptr<ui::TableViewCell> friendCellForIndexPath(const ui::IndexPath& indexPath);
    virtual std::shared_ptr<ui::TableViewCell> sketchCellForIndexPath(const ui::IndexPath& indexPath);
    // Upvotes the tapped row's sketch (see upvoteSketch).
    virtual void upvote(const std::shared_ptr<ui::Object>& sender);

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    // A sentence above the rows when the list shown is empty or could not
    // be read.
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;

private:
    bool showsFriends() const;

    std::optional<std::string> friendsMessage_;
    std::optional<std::string> sketchesMessage_;
};
