// The toolkit's own pieces follow the screen's width: bars, tables, their
// cells and header view, and the keyboard with its toolbar, both when made at
// a width and when the screen changes size under them.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/TableViewController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Keyboard.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Rect;
using ui::Size;

// Builds a navigation stack with a table, a toolbar and a raised keyboard at one screen size,
// moves to another size where the case asks for it, and checks that each piece has the frame the
// final size calls for. The cases cover both a layout made at its width and one resized
// afterwards. The keyboard and its manager are shared objects, so the fixture lowers and disables
// them after each case.
struct WidthCase {
    std::string name;
    Size madeAt;
    Size shownAt;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ScreenWidthTest : public test::ToolkitTest, public ::testing::WithParamInterface<WidthCase> {
protected:
    // GoogleTest runs this even after a failed ASSERT, so the shared keyboard state is reset on
    // that path too. Focus goes first, then a second passes for the keyboard to leave, and only
    // then is the manager disabled.
    void TearDown() override {
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        test::ToolkitEnvironment::advance(1);
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        test::ToolkitTest::TearDown();
    }
};

TEST_P(ScreenWidthTest, BarsTablesCellsAndTheKeyboardSpanTheScreen) {
    const Size made = GetParam().madeAt, shown = GetParam().shownAt;
    test::ToolkitEnvironment::configureScreen(made);
    // Enabled before the field takes focus. The field gets no accessory of its own here, yet one
    // is expected above the keyboard later.
    ui::KeyboardManager::sharedManager()->setEnabled(true);
    auto list = std::make_shared<ui::TableViewController>();
    auto table = list->tableView();
    auto fixture = test::TableFixture::uniform({6}, 60);
    fixture->attach(*table);
    auto header = ui::View::create({0, 0, made.width, 100});
    auto field = std::make_shared<ui::TextField>(Rect(20, 20, made.width - 40, 40));
    // Keeps the 20 point margins as the header changes width: made at 375 the field is 335 wide,
    // and at 320 it must be 280.
    field->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth);
    header->addSubview(field);
    table->setTableHeaderView(header);
    auto navigation = ui::NavigationController::create(list);
    auto window = test::ToolkitEnvironment::makeScreenWindow();
    window->setRootViewController(navigation);
    navigation->setToolbarHidden(false, false);
    field->becomeFirstResponder();
    // Lets the keyboard finish rising, so the resize meets a keyboard at rest.
    ASSERT_TRUE(test::ToolkitEnvironment::settle());

    // Skipped when both sizes match, which leaves those cases testing the first layout alone.
    if (shown != made) ui::Screen::mainScreen().resize(shown);
    // A frame: the windows lay out.
    test::ToolkitEnvironment::advance(1.0 / 60);

    const double width = shown.width;
    EXPECT_EQ(window->frame(), Rect({0, 0}, shown));
    EXPECT_EQ(navigation->view()->frame(), Rect({0, 0}, shown));
    EXPECT_EQ(navigation->navigationBar()->frame(), Rect(0, 0, width, ui::NavigationBar::kHeight));
    EXPECT_EQ(navigation->toolbar()->frame(),
              Rect(0, shown.height - ui::Toolbar::kHeight, width, ui::Toolbar::kHeight));
    // The table runs from the navigation bar to the bottom of the screen, behind the toolbar, so
    // the toolbar's height is not subtracted.
    EXPECT_EQ(table->frame(), Rect(0, ui::NavigationBar::kHeight, width, shown.height - ui::NavigationBar::kHeight));
    EXPECT_EQ(header->frame().width(), width);
    EXPECT_EQ(field->frame(), Rect(20, 20, width - 40, 40));
    const auto cells = table->visibleCells();
    // Without this, an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : cells) {
        EXPECT_EQ(cell->frame().width(), width);
        EXPECT_EQ(cell->contentView()->frame().width(), width);
    }

    auto& keyboard = ui::Keyboard::shared();
    ASSERT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.frame().maxY(), shown.height);
    EXPECT_EQ(keyboard.frame().width(), width);
    // The keyboard has its own window, last in the screen's list; the next check makes sure this
    // is not the test's window.
    const auto keyboardWindow = ui::Screen::mainScreen().windows().back();
    ASSERT_NE(keyboardWindow, window);
    EXPECT_EQ(keyboardWindow->frame(), keyboard.frame());
    auto accessory = keyboard.inputAccessoryView();
    ASSERT_TRUE(accessory);
    ASSERT_EQ(accessory->window(), keyboardWindow.get());
    for (const auto& part : keyboardWindow->subviews()) EXPECT_EQ(part->frame().width(), width);
}

// From 375 points wide, one resized case shrinks to 320 and the other grows to 428, so both
// directions are covered.
INSTANTIATE_TEST_SUITE_P(Widths, ScreenWidthTest,
                         ::testing::Values(WidthCase{"MadeAt320", {320, 568}, {320, 568}},
                                           WidthCase{"MadeAt428", {428, 926}, {428, 926}},
                                           WidthCase{"ResizedTo320", {375, 667}, {320, 568}},
                                           WidthCase{"ResizedTo428", {375, 667}, {428, 926}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
