#pragma once

#include <memory>

#include "model/Sketch.h"
#include "platform/controllers/TableViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

// One finished sketch: its picture, title, statistics line, upvote and
// comment counts, and its comments, one row each. Comments written in the
// comment bar go into the shared record, in memory only, signed
// "anonymous aardvark". The feed sets `sketch` before the screen loads.
class CommentController : public ui::TableViewController {
public:
    using TableViewController::TableViewController;

    std::weak_ptr<ui::TextField> userTextField;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> captionLabel;
    std::weak_ptr<ui::Button> upvoteButton;
    std::weak_ptr<ui::Button> commentButton;
    std::weak_ptr<ui::ImageView> imageView;
    std::shared_ptr<Sketch> sketch;

    // Raises the number on the upvote button; the record is unchanged.
    virtual void upvote(const std::shared_ptr<ui::Object>& sender);
    // Starts editing the comment field, which brings up the keyboard.
    virtual void openCommentBar(const std::shared_ptr<ui::Object>& sender);
    // Adds the field's text as a comment (nothing for an empty text) and
    // inserts its row; the field is emptied and keeps the keyboard.
    virtual void sendComment(const std::shared_ptr<ui::Object>& sender);

    void viewDidLoad() override;
    // Shows the navigation toolbar, which holds the comment bar, animated.
    void viewWillAppear(bool animated) override;

    std::int64_t numberOfSectionsInTableView(ui::TableView& table) override;
    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
};
