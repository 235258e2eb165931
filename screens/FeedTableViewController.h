#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "model/Sketch.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class Button;
}

// The feed: one tall row per sketch of the social source (the sample
// "feed" when the screen loads and "feed2" on every pull to refresh). A row tap opens the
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

    // Reads the feed from the social source.
    void viewDidLoad() override;
    // The refresh control's action: reads the feed again ("feed2" of the
    // sample data) and ends refreshing once it is read.
    virtual void refreshFeed(const std::shared_ptr<ui::Object>& sender);
    // Upvotes the tapped row's sketch (see upvoteSketchRow).
    virtual void upvote(const std::shared_ptr<ui::Object>& sender);
    // Hides the navigation toolbar, animated. Coming back to a feed of
    // shared sketches reads it again.
    void viewWillAppear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // A sentence above the rows when the feed is empty or could not be read.
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    // Deselects the row, animated: the feed keeps no selection.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    // "showSketch": hands the selected row's record to the sketch detail.
    void prepareForSegue(const ui::StoryboardSegue& segue, const std::shared_ptr<ui::Object>& sender) override;

private:
    void readFeed(bool again);

    std::optional<std::string> message_;
    bool appearedBefore_ = false;
};
