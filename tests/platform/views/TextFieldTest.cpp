// A text field that leaves its window gives up the keyboard, however it left.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/views/BarButtonItem.h"
#include "platform/views/Keyboard.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// A field in a box in a window, being edited.
struct Editing {
    std::shared_ptr<ui::Window> window = ToolkitEnvironment::makeScreenWindow();
    std::shared_ptr<ui::View> box = ui::View::create({0, 100, 375, 100});
    // Held here as well as by its superview, so the field outlives its removal and can still be
    // asked for its state.
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect(20, 20, 300, 40));

    Editing() {
        window->addSubview(box);
        box->addSubview(field);
        field->becomeFirstResponder();
    }
};

struct LeavingCase {
    std::string name;
    std::function<void(Editing&)> leave;
    // Expected both of the field and of the keyboard's visibility: the two must go together.
    bool staysFirstResponder;
};

// GoogleTest finds this by argument type and prints the name in place of the object's raw bytes.
void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class LeavingTest : public test::ToolkitTest, public ::testing::WithParamInterface<LeavingCase> {
protected:
    void TearDown() override {
        // The first responder is shared by the whole process, so one left by a test would carry
        // over into the next. There may be none, hence the check.
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ToolkitTest::TearDown();
    }
};

TEST_P(LeavingTest, AFieldTakenOutOfItsWindowResigns) {
    Editing editing;
    // Fatal, since a field that never began editing would pass each case that expects it to
    // resign.
    ASSERT_TRUE(editing.field->isFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    GetParam().leave(editing);
    EXPECT_EQ(editing.field->isFirstResponder(), GetParam().staysFirstResponder);
    EXPECT_EQ(ui::Keyboard::shared().isVisible(), GetParam().staysFirstResponder);
}

// The first three cases leave the field with no window; in the last three it stays in the same
// window, even where its superview changes. The names become part of the test names, so they must
// be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(
        LeavingCase{"ItsSuperviewIsRemoved", [](Editing& e) { e.box->removeFromSuperview(); }, false},
        LeavingCase{"ItIsRemoved", [](Editing& e) { e.field->removeFromSuperview(); }, false},
        LeavingCase{"ItMovesToAViewOutsideAnyWindow", [](Editing& e) { ui::View::create()->addSubview(e.field); },
                    false},
        LeavingCase{"ItComesToTheFront", [](Editing& e) { e.box->bringSubviewToFront(e.field); }, true},
        LeavingCase{"ItMovesToAnotherViewOfItsWindow", [](Editing& e) { e.window->addSubview(e.field); }, true},
        LeavingCase{"ASiblingIsRemoved",
                    [](Editing& e) {
                        auto sibling = ui::View::create();
                        e.box->addSubview(sibling);
                        sibling->removeFromSuperview();
                    },
                    true}),
    [](const auto& info) { return info.param.name; });

// A plain TEST_F on the parameterized fixture, used for its TearDown; GetParam() has no value here
// and must not be called.
TEST_F(LeavingTest, AToolbarShowingTheFieldsItemAgainKeepsItEditing) {
    Editing editing;
    auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 300, 375, ui::Toolbar::kHeight));
    editing.window->addSubview(toolbar);
    auto item = ui::BarButtonItem::withCustomView(editing.field);
    // Takes the field from the box straight into the toolbar. Both are in one window, so editing
    // goes on.
    toolbar->setItems({item});
    ASSERT_TRUE(editing.field->isFirstResponder()) << "moved within the window";
    // The same item at a new place in the list. A bar that took out all its old views before
    // adding the new ones would end the editing here.
    toolbar->setItems({ui::BarButtonItem::flexibleSpace(), item});
    EXPECT_TRUE(editing.field->isFirstResponder()) << "the field never left the bar";
    EXPECT_EQ(editing.field->superview(), toolbar.get());
    toolbar->setItems({ui::BarButtonItem::flexibleSpace()});
    EXPECT_FALSE(editing.field->isFirstResponder()) << "its item is gone";
    EXPECT_EQ(editing.field->superview(), nullptr);
}

}  // namespace
