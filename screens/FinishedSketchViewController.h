#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/TurnResultScreen.h"
#include "model/Artist.h"
#include "platform/views/KeyCommand.h"
#include "screens/FriendPickerTableViewController.h"
#include "platform/controllers/PictureSaving.h"
#include "platform/graphics/Image.h"

namespace ui {
class BarButtonItem;
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui
class TurnLineSink;

// The end of a turn: the rendered drawing, a row to give the sketch a title,
// and the sketch buddies (from "friends2") to add as friends, each marked
// with a check while selected. The home button returns to the first screen.
// When the turn's lines go somewhere (shared mode), a sentence above the
// title row says where they stand, kept up to date, and leaving while some
// are not sent asks first, saying so. Save keeps the drawing as a PNG file.
class FinishedSketchViewController : public FriendPickerTableViewController,
                                     public TurnResultScreen,
                                     public ui::PictureSaving {
public:
    using FriendPickerTableViewController::FriendPickerTableViewController;

    std::optional<std::vector<std::shared_ptr<Artist>>> artists;
    std::weak_ptr<ui::Button> homeButton;
    std::weak_ptr<ui::ImageView> imageView;
    // The navigation bar's Save.
    std::weak_ptr<ui::BarButtonItem> saveButton;
    // The drawing, set before the screen shows.
    std::shared_ptr<const ui::Image> image;
    // The turn's sink in shared mode, set with the image; null otherwise.
    std::shared_ptr<TurnLineSink> lineSink;

    // Sets `image` and `lineSink`.
    void takeTurnResult(std::shared_ptr<const ui::Image> picture, std::shared_ptr<TurnLineSink> lines) override;
    void viewDidLoad() override;
    // Pops the navigation stack to its first screen; nothing outside one.
    // With lines not sent yet, an alert says so first and lets the player
    // stay.
    virtual void goHome(const std::shared_ptr<ui::Object>& sender);
    // Keeps the drawing as a new PNG file in savedPicturesFolder(), named
    // after the title row's text (else "Untitled sketch") and the time, and
    // says where in an alert "Saved", or why not in "Not saved". The Save
    // bar button sends it, and so may a key command. Nothing happens while
    // the screen presents something (its last alert) or has no drawing.
    void savePicture(const std::shared_ptr<ui::Object>& sender);
    // Ctrl+S saves the picture as Save does, while it can.
    std::vector<ui::KeyCommand> keyCommands() override;
    bool canSavePicture() const override;
    std::optional<std::filesystem::path> savePictureIn(const std::filesystem::path& folder,
                                                       std::string& error) override;
    // "Harbour 2027-01-03 10-41-07": the title row's text made safe for a
    // file name (else "Untitled sketch") and the local time now.
    std::string pictureFileStem() const;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

protected:
    const std::optional<std::vector<std::shared_ptr<Artist>>>& people() const override { return artists; }

private:
    void popToFirstScreen();
    void presentSaveAlert(const std::string& title, const std::string& message);

    // The sink's sentence on its lines, above the title row; null when it
    // has none.
    std::shared_ptr<ui::Label> progressLabel_;
};
