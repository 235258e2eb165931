/*
 * Shows one sketch with its comments and lets the person upvote it, comment on it or take a turn.
 * The shared `sketch` record is what the rows, counts and labels are read from, so it must be set
 * before the view loads. Loading fills the screen from what the record already holds, then asks
 * the source for the comments and fills the same labels again when they arrive. The callbacks
 * given to the source hold the screen weakly, so an answer that comes after the screen is gone
 * leaves it alone.
 */
#include "screens/CommentController.h"

#include "drawing/WhiteboardViewController.h"
#include "model/Comment.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/TextField.h"
#include "screens/ListMessage.h"
#include "screens/RecordPicture.h"
#include "screens/RowStyles.h"
#include "screens/SketchFigures.h"
#include "screens/SocialSource.h"

void CommentController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::colorWithWhiteAlpha(0.96, 1.0));
    // The outlets are weak and, apart from the text field, are used here without a test, so the
    // scene must have connected them by now.
    auto picture = imageView.lock();
    applySketchFrameStyle(*picture);
    showRecordPicture(sketch, &Sketch::image, &Sketch::loadImage, picture);
    upvoteButton.lock()->setTitle(std::to_string(sketch->upvotes), ui::ControlStateFlag::Normal);
    captionLabel.lock()->setText(statisticsLine(*sketch));
    showCommentCount();
    titleLabel.lock()->setText(sketch->title);
    auto source = SocialSource::current();
    if (source->isShared()) {
        navigationItem()->setRightBarButtonItems({std::make_shared<ui::BarButtonItem>(
            ui::BarButtonItem::Kind::Plain, kTakeTurnTitle, shared_from_this(), "takeTurn:")});
    }
    // Return in the comment field sends it, as the Send button does.
    if (auto field = userTextField.lock())
        field->addTarget(shared_from_this(), "sendComment:", ui::ControlEvent::PrimaryActionTriggered);
    // A strong capture would keep a closed screen alive until the source answers.
    std::weak_ptr<CommentController> self = sharedAs<CommentController>();
    source->readComments(sketch, [self](std::optional<std::string> problem) {
        auto screen = self.lock();
        if (!screen) return;
        // Reading the comments may have brought the sketch's counts up to date.
        screen->message_ = std::move(problem);
        screen->upvoteButton.lock()->setTitle(std::to_string(screen->sketch->upvotes), ui::ControlStateFlag::Normal);
        screen->captionLabel.lock()->setText(statisticsLine(*screen->sketch));
        screen->showCommentCount();
        // message_ must be set before this, because the header's height and label are both made
        // from it.
        screen->tableView()->reloadData();
    });
}

void CommentController::viewWillAppear(bool) {
    // Asked for on each appearance and not once at load, since the feed hides the navigation
    // toolbar whenever it appears.
    if (auto navigation = navigationController()) navigation->setToolbarHidden(false, true);
}

void CommentController::showCommentCount() {
    commentButton.lock()->setTitle(std::to_string(sketch->commentCount()), ui::ControlStateFlag::Normal);
}

void CommentController::upvote(const std::shared_ptr<ui::Object>& sender) { upvoteSketch(sketch, sender); }

void CommentController::openCommentBar(const std::shared_ptr<ui::Object>&) {
    if (auto field = userTextField.lock()) field->becomeFirstResponder();
}

void CommentController::sendComment(const std::shared_ptr<ui::Object>&) {
    auto field = userTextField.lock();
    // Only a truly empty text is refused; one made of spaces still goes to the source.
    if (!field || field->text().empty()) return;
    const std::string text = field->text();
    // Emptied before the request, not on its answer: text typed while waiting is then not wiped,
    // and a callback that fails finds the field empty and can put its copy back.
    field->setText("");
    std::weak_ptr<CommentController> self = sharedAs<CommentController>();
    SocialSource::current()->addComment(
        sketch, text, [self, text](std::shared_ptr<Comment> added, std::optional<std::string> problem) {
            auto screen = self.lock();
            if (!screen) return;
            // A null record is the sign of failure; `problem` only supplies the words for the
            // alert.
            if (!added) {
                // Nothing typed is lost: the text goes back into the field.
                if (auto field = screen->userTextField.lock(); field && field->text().empty()) field->setText(text);
                screen->showProblem("Comment not sent", problem.value_or(""));
                return;
            }
            screen->showCommentCount();
            // The source is expected to have appended the comment to the record before calling
            // back. With three comments before, count is now 4 and the inserted row is 3, which
            // agrees with the four rows numberOfRowsInSection reports from the same list.
            const auto count = static_cast<std::int64_t>(screen->sketch->comments.size());
            const auto row = ui::IndexPath::indexPathForRow(count - 1, 0);
            auto table = screen->tableView();
            table->insertRowsAtIndexPaths({row}, ui::TableView::RowAnimation::Automatic);
            // The new row may lie under the comment bar and the keyboard: the
            // table scrolls as little as it takes to show it above them.
            table->scrollToRowAtIndexPath(row, ui::TableView::ScrollPosition::None, true);
        });
}

void CommentController::takeTurn(const std::shared_ptr<ui::Object>& sender) {
    // A sender of another kind gives null here; the turn then goes ahead with no button to switch
    // off and on.
    auto button = std::dynamic_pointer_cast<ui::BarButtonItem>(sender);
    // One turn at a time: the button waits for the lines.
    if (button) button->setEnabled(false);
    std::weak_ptr<CommentController> self = sharedAs<CommentController>();
    SocialSource::current()->continueSketch(sketch, [self, button](SocialSource::Continuation turn) {
        // Done before the screen is tested and before any early return, so the button comes back
        // whatever the answer was.
        if (button) button->setEnabled(true);
        auto screen = self.lock();
        if (!screen) return;
        // A missing `lines` is what counts as failure; a missing `problem` just leaves the alert
        // without a reason.
        if (!turn.lines) return screen->showProblem("Cannot take a turn", turn.problem.value_or(""));
        auto whiteboard = std::dynamic_pointer_cast<WhiteboardViewController>(
            screen->storyboard()->instantiateViewControllerWithIdentifier(kWhiteboardScene));
        auto navigation = screen->navigationController();
        if (!whiteboard || !navigation) return;
        // Handed over before the push, so the whiteboard already has the earlier lines and the
        // sink when it comes on screen. Both are moved out of `turn`, which must not be read for
        // them afterwards.
        whiteboard->baseLines = std::move(*turn.lines);
        whiteboard->lineSink = std::move(turn.sink);
        navigation->pushViewController(whiteboard, true);
    });
}

void CommentController::showProblem(const std::string& title, const std::string& problem) {
    auto alert = ui::AlertController::alertControllerWithTitle(title, problem, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    presentViewController(alert, true);
}

std::int64_t CommentController::numberOfSectionsInTableView(ui::TableView&) { return 1; }

std::int64_t CommentController::numberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(sketch->comments.size());
}

// Height and label are derived from the same message_, so the two header methods agree as long as
// a change to it is followed by a reload.
std::optional<double> CommentController::heightForHeaderInSection(ui::TableView&, std::int64_t) {
    return listMessageHeight(message_);
}

std::shared_ptr<ui::View> CommentController::viewForHeaderInSection(ui::TableView&, std::int64_t) {
    return makeListMessageLabel(message_);
}

std::shared_ptr<ui::TableViewCell> CommentController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("commentCell", indexPath);
    // The index is not checked: it relies on the table asking only for rows counted from this same
    // list, so a change to the list has to be followed by a reload or a matching insert.
    const auto& comment = sketch->comments[static_cast<std::size_t>(indexPath.row)];
    if (auto label = cell->textLabel()) label->setText(comment->username);
    if (auto label = cell->detailTextLabel()) label->setText(comment->text);
    return cell;
}
