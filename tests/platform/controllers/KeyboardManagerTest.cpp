// The keyboard manager keeps the edited field above the on-screen keyboard
// and gives the keyboard a toolbar whose Done button ends the editing.
#include <gtest/gtest.h>

#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/ViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

class KeyboardManagerTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        test::ToolkitTest::SetUp();
        window_ = test::ToolkitEnvironment::makeScreenWindow();
        window_->setRootViewController(controller_);
    }
    void TearDown() override {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        test::ToolkitEnvironment::advance(1);
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        test::ToolkitTest::TearDown();
    }

    std::shared_ptr<ui::TextField> addField(double y) {
        auto field = std::make_shared<ui::TextField>(ui::Rect(20, y, 335, 40));
        controller_->view()->addSubview(field);
        return field;
    }
    // Where the field is on screen once the view stopped moving.
    ui::Rect settledFieldFrame(const ui::TextField& field) {
        test::ToolkitEnvironment::advance(1);
        return field.convertRectToView(field.bounds(), nullptr);
    }
    void tap(ui::Point screenPoint) {
        window_->sendTouch(ui::TouchPhase::Began, screenPoint, 0);
        window_->sendTouch(ui::TouchPhase::Ended, screenPoint, 0);
    }

    std::shared_ptr<ui::ViewController> controller_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::Window> window_;
};

TEST_F(KeyboardManagerTest, FieldUnderTheKeyboardIsMovedJustAboveItAndBackOnDone) {
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    auto field = addField(600);
    tap({100, 620});
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());

    const double keyboardTop = 667 - ui::Keyboard::kHeight - ui::Toolbar::kHeight;
    EXPECT_DOUBLE_EQ(ui::Keyboard::shared().frame().minY(), keyboardTop);
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).maxY() + ui::KeyboardManager::kFieldMargin, keyboardTop);

    // The keyboard's toolbar holds the Done button; tapping it ends editing.
    auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(ui::Keyboard::shared().inputAccessoryView());
    ASSERT_TRUE(toolbar);
    std::shared_ptr<ui::Button> done;
    for (auto& subview : toolbar->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview); button && button->currentTitle() == "Done")
            done = button;
    ASSERT_TRUE(done);
    ui::Point doneCenter = done->convertPointToView(done->bounds().center(), nullptr);
    auto keyboardWindow = ui::Screen::mainScreen().windowForTouchAt(
        {doneCenter.x + ui::Keyboard::shared().frame().minX(), doneCenter.y + ui::Keyboard::shared().frame().minY()});
    ASSERT_TRUE(keyboardWindow);
    keyboardWindow->sendTouch(ui::TouchPhase::Began, doneCenter, 0);
    keyboardWindow->sendTouch(ui::TouchPhase::Ended, doneCenter, 0);

    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 600);
}

TEST_F(KeyboardManagerTest, FieldAboveTheKeyboardStaysWhereItIs) {
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    auto field = addField(100);
    tap({100, 120});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 100);
}

TEST_F(KeyboardManagerTest, SwitchedOffTheKeyboardCoversTheFieldAndHasNoToolbar) {
    auto field = addField(600);
    tap({100, 620});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().inputAccessoryView());
    EXPECT_DOUBLE_EQ(settledFieldFrame(*field).minY(), 600);
}

TEST_F(KeyboardManagerTest, TypingGoesIntoTheEditedField) {
    auto field = addField(100);
    tap({100, 120});
    field->insertText("h\xC3\xA9");
    field->insertText("y");
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "h");
}

}  // namespace
