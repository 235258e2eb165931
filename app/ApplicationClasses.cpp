/*
 * Tells the toolkit which application classes exist and how names in the template map to their
 * members. Each chain starts with a class and, where given, its base, collects outlets, actions
 * and the things the template must supply, and takes effect with the closing add(). Member
 * pointers are checked by the compiler, but the quoted names are plain strings, so renaming one
 * means changing the template as well. Scene, segue and tag names that the controllers also use
 * come from constants in those classes, which keeps both sides equal.
 */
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
#include "platform/views/View.h"
#include "screens/AvatarRow.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "screens/FinishedSketchViewController.h"
#include "screens/InvitesViewController.h"
#include "screens/ProfileViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "screens/SketchRow.h"

namespace {
// The canvas's line width: whole points, no wider than the template's geometry.
std::optional<std::int64_t> parseLineWidth(const std::string& text) {
    // The limit is cast because the width is parsed as a 64-bit integer; text that gives no valid
    // count yields an empty optional instead of a clamped width.
    return ui::parseCountAtMost(text, static_cast<std::int64_t>(ui::kCoordinateLimit));
}
}  // namespace

void registerApplicationClasses() {
    ui::ClassBuilder<AppDelegate>().add();
    // Shows the rule used throughout: the button and the logo are required because the screen's
    // code relies on them, while handle is a plain outlet that the code never touches, so a
    // template may leave it out.
    ui::ClassBuilder<ViewController>()
        .requiredOutlet("beginButton", &ViewController::beginButton)
        .requiredOutlet("logoImageView", &ViewController::logoImageView)
        .outlet("handle", &ViewController::handle)
        .add();
    ui::ClassBuilder<ReplacementSegue>().add();

    // Both properties arrive as text, are parsed to a typed value and then passed to the canvas's
    // setter. A width written as "3", for example, goes through parseLineWidth and reaches
    // setCurrentLineWidth as the integer 3.
    ui::ClassBuilder<WhiteboardView, ui::View>()
        .property("currentColor", ui::parsedProperty<WhiteboardView, ui::Color>(
                                      ui::parseColor,
                                      [](WhiteboardView& canvas, const ui::Color& color) { canvas.setCurrentColor(color); }))
        .property("currentLineWidth", ui::parsedProperty<WhiteboardView, std::int64_t>(
                                          parseLineWidth,
                                          [](WhiteboardView& canvas, std::int64_t width) { canvas.setCurrentLineWidth(width); }))
        .add();
    // The two picker buttons may be missing, but the label and the submit and undo buttons may
    // not. Each required scene is tied to a controller class as well as a name, so a scene of that
    // name with another class does not meet the requirement. The trailing colon belongs to an
    // action's name: the template has to say "undo:", not "undo".
    ui::ClassBuilder<WhiteboardViewController>()
        .outlet("colorPickerButton", &WhiteboardViewController::colorPickerButton)
        .outlet("lineWidthButton", &WhiteboardViewController::lineWidthButton)
        .requiredOutlet("instructionLabel", &WhiteboardViewController::instructionLabel)
        .requiredOutlet("submitButton", &WhiteboardViewController::submitButton)
        .requiredOutlet("undoButton", &WhiteboardViewController::undoButton)
        .requiredScene<ColorPickerViewController>(WhiteboardViewController::kColorPickerScene)
        .requiredScene<LineWidthPickerViewController>(WhiteboardViewController::kLineWidthPickerScene)
        .requiredScene<FinishedSketchViewController>(WhiteboardViewController::kFinishedScene)
        .action("undo:", &WhiteboardViewController::undo)
        .action("finished:", &WhiteboardViewController::finished)
        .action("presentColorPicker:", &WhiteboardViewController::presentColorPicker)
        .action("presentLineWidthPicker:", &WhiteboardViewController::presentLineWidthPicker)
        .add();
    ui::ClassBuilder<ColorPickerViewController, ui::CollectionViewController>().requiredPrototype("colorCell").add();
    // The cell must contain a view carrying kSampleTag, because a part inside a prototype is
    // identified by its tag and not by an outlet. The colour cell above lists no such part.
    ui::ClassBuilder<LineWidthPickerViewController, ui::TableViewController>()
        .requiredPrototype("lineWidthCell", {ui::prototypePart<ui::View>(LineWidthPickerViewController::kSampleTag)})
        .add();
    // The row's parts come from sketchRowParts, which the profile screen's "sketchCell" uses too,
    // so a change there alters what both templates' cells must contain.
    ui::ClassBuilder<FeedTableViewController, ui::TableViewController>()
        .requiredOutlet("newSketchButton", &FeedTableViewController::newSketchButton)
        .requiredPrototype("reuseIdentifier", sketchRowParts())
        .requiredSegue<CommentController>(FeedTableViewController::kShowSketchSegue)
        .action("refreshFeed:", &FeedTableViewController::refreshFeed)
        .action("upvote:", &FeedTableViewController::upvote)
        .add();
    // "upvote:" is also registered for the feed and profile screens, each time with that class's
    // own method, so the three entries are separate and a change to one leaves the others alone.
    ui::ClassBuilder<CommentController, ui::TableViewController>()
        .outlet("userTextField", &CommentController::userTextField)
        .requiredOutlet("titleLabel", &CommentController::titleLabel)
        .requiredOutlet("captionLabel", &CommentController::captionLabel)
        .requiredOutlet("upvoteButton", &CommentController::upvoteButton)
        .requiredOutlet("commentButton", &CommentController::commentButton)
        .requiredOutlet("imageView", &CommentController::imageView)
        .requiredPrototype("commentCell")
        .requiredScene<WhiteboardViewController>(CommentController::kWhiteboardScene)
        .action("takeTurn:", &CommentController::takeTurn)
        .action("upvote:", &CommentController::upvote)
        .action("openCommentBar:", &CommentController::openCommentBar)
        .action("sendComment:", &CommentController::sendComment)
        .add();
    // The title row and the avatar rows of the screens where people are chosen.
    ui::ClassBuilder<FriendPickerTableViewController, ui::TableViewController>()
        .requiredPrototype("textCell")
        .requiredPrototype("friendCell", avatarRowParts())
        .add();
    // Names the friend picker as its base and adds only the switch cell; the text and friend cells
    // are listed in the picker's entry above.
    ui::ClassBuilder<SessionSetupTableViewController, FriendPickerTableViewController>()
        .requiredPrototype("switchCell")
        .action("refreshFriends:", &SessionSetupTableViewController::refreshFriends)
        .add();
    // "reuseIdentifier" is the feed's prototype name as well, but here the cell needs just an
    // image view tagged kPictureTag. The comment screen is required as a scene, whereas the feed
    // requires a segue to it.
    ui::ClassBuilder<InvitesViewController, ui::TableViewController>()
        .outlet("inviteSwitch", &InvitesViewController::inviteSwitch)
        .requiredPrototype("reuseIdentifier", {ui::prototypePart<ui::ImageView>(InvitesViewController::kPictureTag)})
        .requiredScene<CommentController>(CommentController::kScene)
        .action("onSwitchSelected:", &InvitesViewController::onSwitchSelected)
        .action("refreshInvites:", &InvitesViewController::refreshInvites)
        .add();
    // This screen's base is the plain table controller and not the friend picker, so it has to
    // list "friendCell" itself, with the same avatarRowParts.
    ui::ClassBuilder<ProfileViewController, ui::TableViewController>()
        .outlet("nameLabel", &ProfileViewController::nameLabel)
        .outlet("joinDateLabel", &ProfileViewController::joinDateLabel)
        .requiredOutlet("iconImageView", &ProfileViewController::iconImageView)
        .outlet("displaySwitch", &ProfileViewController::displaySwitch)
        .requiredPrototype("friendCell", avatarRowParts())
        .requiredPrototype("sketchCell", sketchRowParts())
        .action("switchSelected:", &ProfileViewController::switchSelected)
        .action("refreshFriends:", &ProfileViewController::refreshFriends)
        .action("upvote:", &ProfileViewController::upvote)
        .add();
    // The second class built on the friend picker. saveButton is optional although "savePicture:"
    // is registered, so a template without the button is still accepted.
    ui::ClassBuilder<FinishedSketchViewController, FriendPickerTableViewController>()
        .requiredOutlet("homeButton", &FinishedSketchViewController::homeButton)
        .requiredOutlet("imageView", &FinishedSketchViewController::imageView)
        .outlet("saveButton", &FinishedSketchViewController::saveButton)
        .action("goHome:", &FinishedSketchViewController::goHome)
        .action("savePicture:", &FinishedSketchViewController::savePicture)
        .add();
}
