// The text fields of the screens show their caret under the application's
// look: white items on coloured bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Sketch.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/Image.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "screens/CommentController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/CaretPixels.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// The first text field in `view`'s tree, if any.
std::shared_ptr<ui::TextField> textFieldIn(ui::View& view) {
    // Searches depth first: a subview is tested before its own tree, and that tree before the next
    // sibling. `view` itself is not tested, and the result is null when nothing matches.
    for (const auto& subview : view.subviews()) {
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(subview)) return field;
        if (auto field = textFieldIn(*subview)) return field;
    }
    return nullptr;
}

// The toolbars' look the application sets at launch, for the bars made while
// the test runs.
class CaretTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {
protected:
    // The order matters: the look is saved before it is changed, and changed before the feed
    // opens, so that the bars made there take it. If the feed is missing, the ASSERT skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        ToolkitTest::SetUp();
        ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, GetParam());
        saved_ = ui::Toolbar::appearance();
        ui::Toolbar::appearance().setBarTintColor(ui::Color(0.46, 0.43, 0.81, 1));
        ui::Toolbar::appearance().setTintColor(ui::Color::whiteColor());
        screen_ = test::openFeed();
        ASSERT_TRUE(screen_.feed);
    }
    // Editing ends first and the run loop drains what that queued, while the screen is still
    // there. The look is shared by the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        test::TestRunLoop::runUntilIdle();
        ui::Toolbar::appearance() = saved_;
        ToolkitTest::TearDown();
    }

    // A copy, not a reference, so the changes made in SetUp do not reach it.
    ui::BarAppearance saved_;
    test::FeedScreen screen_;
};

// The field being edited sits on the keyboard's toolbar, as in the
// application. Its placeholder is lighter than what a caret must be, so what
// stands out from the field's white inside its rounded border is the caret.
TEST_P(CaretTest, TheEmptyCommentFieldShowsADarkCaretOnItsWhite) {
    // Without the white tint the rest would pass without testing anything: the caret would have no
    // reason to leave the tint.
    ASSERT_EQ(screen_.navigation->toolbar()->tintColor(), ui::Color::whiteColor()) << "the application's look";
    auto detail =
        std::dynamic_pointer_cast<CommentController>(screen_.board->instantiateViewControllerForScene("detail"));
    ASSERT_TRUE(detail);
    auto sketch = std::make_shared<Sketch>();
    sketch->title = "Harbour";
    sketch->url = "images/sketches/lighthouse.png";
    // Given before the push, so the sketch is there for whatever the controller loads when it is
    // shown.
    detail->sketch = sketch;
    screen_.navigation->pushViewController(detail, false);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());

    // The manager is shared, so it is on just until the picture is taken.
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    detail->openCommentBar(nullptr);
    auto field = detail->userTextField.lock();
    // Kept in variables rather than asserted here: a failed ASSERT would return with the field
    // still being edited and the shared manager still on.
    const bool edited = field->isFirstResponder();
    const bool settled = ToolkitEnvironment::settle();
    ui::Screen& screen = ui::Screen::mainScreen();
    screen.displayAll();
    const auto editing = screen.snapshot();
    // Measured while editing, since the field's place then belongs with the snapshot; ending the
    // edit may move it.
    const ui::Rect shown = field->convertRectToView(field->bounds(), nullptr);
    const double keyboardTop = ui::Keyboard::shared().frame().minY();
    field->resignFirstResponder();
    ui::KeyboardManager::sharedManager()->setEnabled(false);

    ASSERT_TRUE(edited);
    ASSERT_TRUE(settled);
    ASSERT_LE(shown.maxY(), keyboardTop) << "the field is on show above the keyboard";
    // Letters would stand out from the white too and be taken for the caret.
    ASSERT_TRUE(field->text().empty());
    const ui::Color white = ui::Color::whiteColor();
    // Clear of the rounded corners, where the bar's colour shows.
    const ui::Rect inside = shown.insetBy(6, 2);
    // Works from one picture, with no earlier one to compare: what differs enough from white
    // within the rect counts as the caret.
    const test::CaretPixels caret(*editing, inside, white, ui::TextField::kCaretContrast);
    ASSERT_FALSE(caret.empty()) << "the caret shows";
    const double scale = GetParam();
    EXPECT_GE(caret.height(), field->font().pointSize() * scale) << caret.describe();
    EXPECT_LE(caret.width(), 3 * scale + 2) << caret.describe() << ": a thin bar";
    // The searched rect starts 6 points in, so the caret has to end within its first 6 points.
    EXPECT_LT(caret.right, (shown.minX() + 12) * scale) << caret.describe() << ": where typing starts";
    const auto faint = caret.faintRows(white, ui::TextField::kCaretContrast);
    EXPECT_TRUE(faint.empty()) << caret.describe() << ": " << faint.size() << " rows hardly differ from white";
    // The white tint does not stand out from the white field, so the caret takes the next choice,
    // the text colour.
    EXPECT_EQ(field->caretColor(), field->textColor());
}

// The counterpart: under the same toolbar look, a field in a table cell keeps the default blue as
// both tint and caret.
TEST_P(CaretTest, TheTitleFieldKeepsItsBlueCaret) {
    auto setup = test::openSessionSetup(screen_);
    ASSERT_TRUE(setup);
    auto field = textFieldIn(*setup->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->tintColor(), ui::Color::systemBlueColor());
    EXPECT_EQ(field->caretColor(), ui::Color::systemBlueColor());
}

// Names hold the scale in hundredths, since a point is not allowed: 1.25 gives Scale125.
INSTANTIATE_TEST_SUITE_P(Scales, CaretTest, ::testing::ValuesIn(test::windowScales()),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param * 100)); });

}  // namespace
