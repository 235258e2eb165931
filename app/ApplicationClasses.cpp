#include "app/ApplicationClasses.h"

#include "app/AppDelegate.h"
#include "app/ReplacementSegue.h"
#include "app/ViewController.h"
#include "drawing/ColorPickerViewController.h"
#include "drawing/LineWidthPickerViewController.h"
#include "drawing/WhiteboardView.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/template/TemplateValue.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/TextField.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "screens/FinishedSketchViewController.h"
#include "screens/InvitesViewController.h"
#include "screens/ProfileViewController.h"
#include "screens/SessionSetupTableViewController.h"

void registerApplicationClasses() {
    ui::ClassBuilder<AppDelegate>().add();
    ui::ClassBuilder<ViewController>()
        .outlet("beginButton", &ViewController::beginButton)
        .outlet("logoImageView", &ViewController::logoImageView)
        .outlet("handle", &ViewController::handle)
        .add();
    ui::ClassBuilder<ReplacementSegue>().add();

    ui::ClassBuilder<WhiteboardView>("View")
        .property("currentColor", ui::parsedProperty<WhiteboardView, ui::Color>(
                                      ui::parseColor,
                                      [](WhiteboardView& canvas, const ui::Color& color) { canvas.setCurrentColor(color); }))
        .property("currentLineWidth", ui::parsedProperty<WhiteboardView, std::int64_t>(
                                          ui::parseCount,
                                          [](WhiteboardView& canvas, std::int64_t width) { canvas.setCurrentLineWidth(width); }))
        .add();
    ui::ClassBuilder<WhiteboardViewController>()
        .outlet("colorPickerButton", &WhiteboardViewController::colorPickerButton)
        .outlet("lineWidthButton", &WhiteboardViewController::lineWidthButton)
        .outlet("instructionLabel", &WhiteboardViewController::instructionLabel)
        .outlet("submitButton", &WhiteboardViewController::submitButton)
        .outlet("undoButton", &WhiteboardViewController::undoButton)
        .action("undo:", &WhiteboardViewController::undo)
        .action("finished:", &WhiteboardViewController::finished)
        .action("presentColorPicker:", &WhiteboardViewController::presentColorPicker)
        .action("presentLineWidthPicker:", &WhiteboardViewController::presentLineWidthPicker)
        .add();
    ui::ClassBuilder<ColorPickerViewController>("CollectionViewController").add();
    ui::ClassBuilder<LineWidthPickerViewController>("TableViewController").add();
    ui::ClassBuilder<FeedTableViewController>("TableViewController")
        .outlet("newSketchButton", &FeedTableViewController::newSketchButton)
        .action("refreshFeed:", &FeedTableViewController::refreshFeed)
        .action("upvote:", &FeedTableViewController::upvote)
        .add();
    ui::ClassBuilder<CommentController>("TableViewController")
        .outlet("userTextField", &CommentController::userTextField)
        .outlet("titleLabel", &CommentController::titleLabel)
        .outlet("captionLabel", &CommentController::captionLabel)
        .outlet("upvoteButton", &CommentController::upvoteButton)
        .outlet("commentButton", &CommentController::commentButton)
        .outlet("imageView", &CommentController::imageView)
        .action("upvote:", &CommentController::upvote)
        .action("openCommentBar:", &CommentController::openCommentBar)
        .action("sendComment:", &CommentController::sendComment)
        .add();
    ui::ClassBuilder<SessionSetupTableViewController>("TableViewController")
        .action("refreshFriends:", &SessionSetupTableViewController::refreshFriends)
        .add();
    ui::ClassBuilder<InvitesViewController>("TableViewController")
        .outlet("inviteSwitch", &InvitesViewController::inviteSwitch)
        .action("onSwitchSelected:", &InvitesViewController::onSwitchSelected)
        .action("refreshInvites:", &InvitesViewController::refreshInvites)
        .add();
    ui::ClassBuilder<ProfileViewController>("TableViewController")
        .outlet("nameLabel", &ProfileViewController::nameLabel)
        .outlet("joinDateLabel", &ProfileViewController::joinDateLabel)
        .outlet("iconImageView", &ProfileViewController::iconImageView)
        .outlet("displaySwitch", &ProfileViewController::displaySwitch)
        .action("switchSelected:", &ProfileViewController::switchSelected)
        .action("refreshFriends:", &ProfileViewController::refreshFriends)
        .action("upvote:", &ProfileViewController::upvote)
        .add();
    ui::ClassBuilder<FinishedSketchViewController>("TableViewController")
        .outlet("homeButton", &FinishedSketchViewController::homeButton)
        .outlet("imageView", &FinishedSketchViewController::imageView)
        .action("goHome:", &FinishedSketchViewController::goHome)
        .add();
}
