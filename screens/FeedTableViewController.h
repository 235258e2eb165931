#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/Sketch.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class Button;
}

// The feed: one tall row per finished sketch, read from "feed" when the
// screen loads and from "feed2" on every pull to refresh. A row tap opens the
// sketch detail through the template transition "showSketch", which hands it
// the row's record itself.
class FeedTableViewController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    // The transition to the sketch detail, which uses the record it is handed
    // without checking.
    static constexpr const char* kShowSketchSegue = "showSketch";

    std::weak_ptr<ui::Button> newSketchButton;
    std::optional<std::vector<std::shared_ptr<Sketch>>> feedItems;

    void viewDidLoad() override;
    // The refresh control's action: reads "feed2" and ends refreshing.
    virtual void refreshFeed(const std::shared_ptr<ui::Object>& sender);
    // Raises the number on the tapped upvote button; the record is unchanged.
    virtual void upvote(const std::shared_ptr<ui::Object>& sender);
    // Hides the navigation toolbar, animated.
    void viewWillAppear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // Deselects the row, animated: the feed keeps no selection.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // "showSketch": hands the selected row's record to the sketch detail.
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override;
};
