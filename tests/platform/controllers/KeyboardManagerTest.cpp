// The keyboard manager keeps the edited field above the on-screen keyboard
// and gives the keyboard a toolbar whose Done button ends the editing.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Keyboard.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

// Fixture with a plain controller as the window's root; tests add fields to its view and edit them
// by touch. The manager and the keyboard are shared objects that outlive a test, so the tear-down
// has to return both to rest.
class KeyboardManagerTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        test::ToolkitTest::SetUp();
        window_ = test::ToolkitEnvironment::makeScreenWindow();
        window_->setRootViewController(controller_);
    }
    void TearDown() override {
        // Editing ends before the manager is switched off, so the manager still handles the end of
        // it and can put the view back. A test that ended its own editing leaves no responder,
        // hence the check.
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        test::ToolkitEnvironment::advance(1);
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        test::ToolkitTest::TearDown();
    }

    // The x of 20 and width of 335 leave 20 points either side on a 375-point screen, so tests
    // vary the height alone. A field at y 600 covers 600 to 640, which is why the tests tap 20
    // points below its top.
    std::shared_ptr<ui::TextField> addField(double y) {
        auto field = std::make_shared<ui::TextField>(ui::Rect(20, y, 335, 40));
        controller_->view()->addSubview(field);
        return field;
    }
    // Where the field is on screen once the view stopped moving.
    ui::Rect settledFieldFrame(const ui::TextField& field) {
        // Time has to pass first: a position read while the manager's movement is still under way
        // would not be the final one.
        test::ToolkitEnvironment::advance(1);
        // A null target view converts to window coordinates. The window fills the screen, so these
        // compare directly with the keyboard's frame.
        return field.convertRectToView(field.bounds(), nullptr);
    }
    // Sends the touch straight to the test's own window, without asking the screen which window
    // lies there. It therefore can't reach the keyboard's toolbar, which sits in another window.
    void tap(ui::Point screenPoint) {
        window_->sendTouch(ui::TouchPhase::Began, screenPoint, 0);
        window_->sendTouch(ui::TouchPhase::Ended, screenPoint, 0);
    }

    std::shared_ptr<ui::ViewController> controller_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window_;
};

// The keyboard toolbar's Done button, in its window.
std::shared_ptr<ui::Button> doneButton() {
    // The cast gives null both when the keyboard has no accessory view and when that view isn't a
    // toolbar, so callers get a null button in either case and must check for it.
    auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(ui::Keyboard::shared().inputAccessoryView());
    if (!toolbar) return nullptr;
    // Looks at the toolbar's direct subviews, not deeper, and matches the button by its exact
    // title.
    for (auto& subview : toolbar->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview); button && button->currentTitle() == "Done")
            return button;
    return nullptr;
}

TEST_F(KeyboardManagerTest, FieldUnderTheKeyboardIsMovedJustAboveItAndBackOnDone) {
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    auto field = addField(600);
    // The field spans x 20 to 355 and y 600 to 640, so this point falls inside it and starts the
    // editing as a user would.
    tap({100, 620});
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());

    // The toolbar stacks on top of the keys, so the covered area starts a toolbar's height higher
    // than the keys do. The next expectation shows that the keyboard's frame includes its toolbar.
    const double keyboardTop = 667 - ui::Keyboard::kHeight - ui::Toolbar::kHeight;
    EXPECT_DOUBLE_EQ(ui::Keyboard::shared().frame().minY(), keyboardTop);
    // The field's bottom edge is what counts: with the margin added it must meet the toolbar's top
    // exactly, so the view moves no further than it needs to.
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).maxY() + ui::KeyboardManager::kFieldMargin, keyboardTop);

    // The keyboard's toolbar holds the Done button; tapping it ends editing.
    auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(ui::Keyboard::shared().inputAccessoryView());
    ASSERT_TRUE(toolbar);
    std::shared_ptr<ui::Button> done;
    for (auto& subview : toolbar->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview); button && button->currentTitle() == "Done")
            done = button;
    ASSERT_TRUE(done);
    // This point is relative to the keyboard's window, not to the screen. The frame's origin is
    // added below to find the window by screen position, while the touches themselves take the
    // window's own coordinates.
    ui::Point doneCenter = done->convertPointToView(done->bounds().center(), nullptr);
    auto keyboardWindow = ui::Screen::mainScreen().windowForTouchAt(
        {doneCenter.x + ui::Keyboard::shared().frame().minX(), doneCenter.y + ui::Keyboard::shared().frame().minY()});
    // Null would mean that no window takes touches at the button, and the next lines dereference
    // it.
    ASSERT_TRUE(keyboardWindow);
    keyboardWindow->sendTouch(ui::TouchPhase::Began, doneCenter, 0);
    keyboardWindow->sendTouch(ui::TouchPhase::Ended, doneCenter, 0);

    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // The view must come back exactly, not just nearly, or repeated editing would let the screen
    // drift.
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 600);
}

TEST_F(KeyboardManagerTest, FieldAboveTheKeyboardStaysWhereItIs) {
    // The manager is on here, so a field that stays put shows a decision not to move rather than a
    // manager that is off.
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    auto field = addField(100);
    // The field covers 100 to 140, well above the keyboard, so lifting it would gain nothing.
    tap({100, 120});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 100);
}

// Doesn't touch the manager's switch: it counts on the manager being off at the start, which the
// other tests ensure by switching it off in their tear-down.
TEST_F(KeyboardManagerTest, SwitchedOffTheKeyboardCoversTheFieldAndHasNoToolbar) {
    auto field = addField(600);
    tap({100, 620});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().inputAccessoryView());
    // The same field that is lifted with the manager on keeps its place at 600 here, even with the
    // keyboard over it.
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 600);
}

TEST_F(KeyboardManagerTest, TypingGoesIntoTheEditedField) {
    auto field = addField(100);
    tap({100, 120});
    // The two escaped bytes are one accented letter in UTF-8. After "y" is added, the first
    // deletion takes the "y" and the second must take both bytes of the letter. Deleting by byte
    // would leave "h" followed by half a character.
    field->insertText("h\xC3\xA9");
    field->insertText("y");
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "h");
}

// A navigation stack whose top screen has a text field in its toolbar.
class ToolbarFieldTest : public test::ToolkitTest {
protected:
    // The items are set before the push and the toolbar is shown unanimated, so after the layout
    // the frames are final and a test can record them as the resting state. The second screen
    // gives the navigation bar a back button to tap.
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::KeyboardManager::sharedManager()->setEnabled(true);
        window = test::ToolkitEnvironment::makeScreenWindow();
        navigation = ui::NavigationController::create(test::RecordingViewController::create("list", log));
        window->setRootViewController(navigation);
        detail->setToolbarItems({ui::BarButtonItem::withCustomView(field), ui::BarButtonItem::flexibleSpace()});
        navigation->pushViewController(detail, false);
        navigation->setToolbarHidden(false, false);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // The field must give up the keyboard while the manager is still on, since the manager is
        // what lifted the toolbar.
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        ToolkitTest::TearDown();
    }

public:
    // The ways of ending the editing reach for these.
    std::shared_ptr<test::CallLog> log = std::make_shared<test::CallLog>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    // Members are initialised in the order of their declaration, and this one uses the log, so it
    // has to stay below it.
    std::shared_ptr<test::RecordingViewController> detail = test::RecordingViewController::create("detail", log);
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 250, 30));
};

// One way to end the editing, with the number of screens it should leave. The name becomes part of
// the test's name, so it must be unique and keep to letters, digits and underscores.
struct EndEditingCase {
    std::string name;
    // Receives the running fixture, so a case can reach the live navigation stack even though the
    // case was built before the fixture existed.
    std::function<void(ToolbarFieldTest&)> end;
    std::size_t stackSize;  // afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failure would show the struct's raw bytes.
void PrintTo(const EndEditingCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the fixture here rather than in the base, so that plain TEST_F tests can
// use the base as well.
class EndEditingTest : public ToolbarFieldTest, public ::testing::WithParamInterface<EndEditingCase> {};

TEST_P(EndEditingTest, TheToolbarAloneSitsOnTheKeyboardsToolbarUntilTheEditingEnds) {
    // The frames are recorded before the keyboard comes up; the checks below compare with them to
    // show that the toolbar moves and nothing around it does.
    const ui::Rect barFrame = navigation->navigationBar()->frame();
    const ui::Rect stackFrame = navigation->view()->frame();
    const ui::Rect screenFrame = detail->view()->frame();
    const ui::Rect resting = navigation->toolbar()->frame();
    ASSERT_EQ(resting.maxY(), 667);

    test::ToolkitEnvironment::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The lift is animated, so the shown frames are compared after the movement has ended.
    ASSERT_TRUE(test::ToolkitEnvironment::settle());
    auto keyboardToolbar = ui::Keyboard::shared().inputAccessoryView();
    ASSERT_TRUE(keyboardToolbar && keyboardToolbar->window());
    // The accessory view lives in a window of its own. Converting gives a point within that
    // window, and the window's top has to be added to get screen coordinates.
    const double keyboardToolbarTop =
        keyboardToolbar->window()->frame().minY() + keyboardToolbar->convertPointToView({0, 0}, nullptr).y;
    EXPECT_DOUBLE_EQ(keyboardToolbarTop, 667 - ui::Keyboard::kHeight - ui::Toolbar::kHeight);
    EXPECT_DOUBLE_EQ(navigation->toolbar()->frame().maxY(), keyboardToolbarTop);
    // The frame is the end value of a movement, the presentation frame what is on show. Their
    // being equal means that nothing is still moving.
    EXPECT_EQ(navigation->toolbar()->presentationFrame(), navigation->toolbar()->frame()) << "at rest";
    EXPECT_EQ(navigation->toolbar()->frame().size, resting.size);
    EXPECT_EQ(navigation->navigationBar()->frame(), barFrame) << "the navigation bar stays";
    EXPECT_EQ(navigation->view()->frame(), stackFrame) << "the stack's view stays";
    EXPECT_EQ(detail->view()->frame(), screenFrame) << "the screen stays";
    // A layout still pending runs here and must not drop the toolbar back to the bottom edge while
    // the editing lasts.
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(navigation->toolbar()->frame().maxY(), keyboardToolbarTop) << "a layout keeps it lifted";

    GetParam().end(*this);
    // Checked before settling: the responder, the keyboard's visibility and the stack change at
    // once, while the toolbar takes time to come down.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(navigation->viewControllers().size(), GetParam().stackSize);
    ASSERT_TRUE(test::ToolkitEnvironment::settle());
    EXPECT_EQ(navigation->toolbar()->frame(), resting) << "the toolbar is back";
    EXPECT_EQ(navigation->toolbar()->presentationFrame(), resting);
    EXPECT_EQ(navigation->navigationBar()->frame(), barFrame);
}

// Back takes the edited field off along with its screen, leaving one; Done ends the editing and
// leaves both screens in place. Either way the toolbar must come down.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndEditingTest,
    ::testing::Values(EndEditingCase{"BackPopsTheScreen",
                                     [](ToolbarFieldTest& t) {
                                         test::ToolkitEnvironment::tap(*t.navigation->navigationBar()->backButton());
                                     },
                                     1},
                      EndEditingCase{"Done",
                                     [](ToolbarFieldTest&) {
                                         auto done = doneButton();
                                         // A fatal assertion leaves just this lambda, not the test
                                         // around it. It also requires a function returning void,
                                         // which fits the type of the case's callback.
                                         ASSERT_TRUE(done);
                                         test::ToolkitEnvironment::tap(*done);
                                     },
                                     2}),
    [](const auto& info) { return info.param.name; });

// Covers moving from one kind of lift to the other without ending the editing in between: the
// toolbar must drop its lift and the stack must move instead.
TEST_F(ToolbarFieldTest, AFieldOnTheScreenMovesTheStackAndLowersALiftedToolbar) {
    auto onScreen = std::make_shared<ui::TextField>(ui::Rect(20, 500, 335, 40));
    detail->view()->addSubview(onScreen);
    test::ToolkitEnvironment::tap(*field);
    ASSERT_TRUE(test::ToolkitEnvironment::settle());
    // Makes sure that the toolbar really is lifted; otherwise finding it at the bottom later would
    // prove nothing.
    ASSERT_LT(navigation->toolbar()->frame().maxY(), 667);

    // Taking first responder directly moves the editing from the toolbar's field to this one
    // without a tap or an explicit resignation first.
    onScreen->becomeFirstResponder();
    ASSERT_TRUE(test::ToolkitEnvironment::settle());
    EXPECT_EQ(navigation->toolbar()->frame().maxY(), 667) << "the toolbar is back at the bottom";
    const ui::Rect shown = onScreen->convertRectToView(onScreen->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(shown.maxY() + ui::KeyboardManager::kFieldMargin, ui::Keyboard::shared().frame().minY())
        << "the field's screen moved up as before";
}

}  // namespace
