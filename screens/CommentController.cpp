/*
 * Fills the detail screen from one shared Sketch record and lists that record's comments as table
 * rows. The controller keeps no copy of the comments: the row count and each row's texts are read
 * from sketch->comments, so a new comment has to enter the record before its row is inserted. The
 * record is dereferenced unchecked from viewDidLoad on, so it must be set before the view loads.
 */
#include "screens/CommentController.h"

#include "model/Comment.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "screens/RecordPicture.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"

void CommentController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::colorWithWhiteAlpha(0.96, 1.0));
    auto picture = imageView.lock();
    applySketchFrameStyle(*picture);
    showRecordPicture(sketch, &Sketch::image, &Sketch::loadImage, picture);
    upvoteButton.lock()->setTitle(std::to_string(sketch->upvotes), ui::ControlStateFlag::Normal);
    captionLabel.lock()->setText(statisticsLine(*sketch));
    commentButton.lock()->setTitle(std::to_string(sketch->comments.size()), ui::ControlStateFlag::Normal);
    titleLabel.lock()->setText(sketch->title);
}

void CommentController::viewWillAppear(bool) {
    // The feed hides this same toolbar whenever it appears, so it is shown on every appearance
    // here rather than once at load.
    if (auto navigation = navigationController()) navigation->setToolbarHidden(false, true);
}

void CommentController::upvote(const std::shared_ptr<ui::Object>& sender) {
    raiseUpvoteTitle(sender);
}

void CommentController::openCommentBar(const std::shared_ptr<ui::Object>&) {
    if (auto field = userTextField.lock()) field->becomeFirstResponder();
}

void CommentController::sendComment(const std::shared_ptr<ui::Object>&) {
    auto field = userTextField.lock();
    // Only an empty text is refused; a text made of spaces alone still becomes a comment.
    if (!field || field->text().empty()) return;
    auto comment = std::make_shared<Comment>();
    comment->username = "anonymous aardvark";
    comment->text = field->text();
    field->setText("");
    sketch->addComment(comment);
    // Counted after the comment was added: with 2 comments before, count is 3, the button reads 3
    // and the new row is index 2, the last. numberOfRowsInSection already answers 3 when the row
    // is inserted.
    const auto count = static_cast<std::int64_t>(sketch->comments.size());
    commentButton.lock()->setTitle(std::to_string(count), ui::ControlStateFlag::Normal);
    tableView()->insertRowsAtIndexPaths({ui::IndexPath::indexPathForRow(count - 1, 0)},
                                        ui::TableView::RowAnimation::Automatic);
}

std::int64_t CommentController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t CommentController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(sketch->comments.size());
}

std::shared_ptr<ui::TableViewCell> CommentController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("commentCell", indexPath);
    // The row indexes the vector unchecked, which holds because the row count comes from the same
    // vector.
    const auto& comment = sketch->comments[static_cast<std::size_t>(indexPath.row)];
    if (auto label = cell->textLabel()) label->setText(comment->username);
    if (auto label = cell->detailTextLabel()) label->setText(comment->text);
    return cell;
}
