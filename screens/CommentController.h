#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/Sketch.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

// One finished sketch: its picture, title, statistics line, upvote and
// comment counts, and its comments, one row each, read through the social
// source. Comments written in the comment bar go to the source and into the
// shared record (with the sample data: in memory only, signed "anonymous
// aardvark"). When the source shares sketches, the navigation bar's right
// button "Take a turn" opens the whiteboard on this sketch. The feed sets
// `sketch` before the screen loads.
class CommentController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    // The template's identifier of this screen's scene, and of the turn's.
    static constexpr const char* kScene = "sketchDetail";
    static constexpr const char* kWhiteboardScene = "whiteboard";
    static constexpr const char* kTakeTurnTitle = "Take a turn";

    std::weak_ptr<ui::TextField> userTextField;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> captionLabel;
    std::weak_ptr<ui::Button> upvoteButton;
    std::weak_ptr<ui::Button> commentButton;
    std::weak_ptr<ui::ImageView> imageView;
    std::shared_ptr<Sketch> sketch;

    // Upvotes the sketch (see upvoteSketch).
    virtual void upvote(const std::shared_ptr<ui::Object>& sender);
    // Starts editing the comment field, which brings up the keyboard.
    virtual void openCommentBar(const std::shared_ptr<ui::Object>& sender);
    // The Send button, and Return in the field: adds the field's text as a
    // comment (nothing for an empty text) and inserts its row once the
    // source took it, scrolled into view above the comment bar; the field is
    // emptied and keeps the keyboard. A comment not taken goes back into the
    // field, and an alert says why.
    virtual void sendComment(const std::shared_ptr<ui::Object>& sender);
    // "Take a turn": reads the sketch's lines, then opens the whiteboard
    // with them drawn beneath the turn's own; an alert when they cannot be
    // read.
    virtual void takeTurn(const std::shared_ptr<ui::Object>& sender);

    void viewDidLoad() override;
    // Shows the navigation toolbar, which holds the comment bar, animated.
    void viewWillAppear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // A sentence above the comments when they could not be read.
    std::optional<double> heightForHeaderInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, std::int64_t section) override;

private:
    void showCommentCount();
    void showProblem(const std::string& title, const std::string& problem);

    std::optional<std::string> message_;
};
