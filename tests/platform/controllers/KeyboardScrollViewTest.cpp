// A field in a table's row makes the keyboard manager scroll the table, not
// move the screen: the table leaves room for the keyboard at its bottom.
#include <memory>

#include <gtest/gtest.h>

#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/ViewController.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Keyboard.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Responder.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

constexpr double kRow = 44;
// Twelve rows of 44 points make 528, less than the table's height. The table can't scroll at rest,
// so a scroll offset during editing comes from the room made for the keyboard.
constexpr std::int64_t kRows = 12;
// The row has to be low enough for the keyboard to cover it, yet on show at rest. It starts at 9 ×
// 44 = 396 in the table's content.
constexpr std::int64_t kFieldRow = 9;

// A screen whose root view is a table of the fixture's rows.
class TableScreen : public ui::ViewController {
public:
    explicit TableScreen(std::shared_ptr<test::TableFixture> fixture) : fixture_(std::move(fixture)) {}
    // Makes the table itself the controller's view, so the scroll view to adjust is the screen's
    // root view and not something inside it.
    void loadView() override {
        auto table = ui::TableView::create();
        fixture_->attach(*table);
        setView(table);
    }

private:
    // Shared with the test, so the rows' description lasts at least as long as the screen that
    // shows them.
    std::shared_ptr<test::TableFixture> fixture_;
};

class KeyboardScrollViewTest : public test::ToolkitTest {
protected:
    // The push is unanimated and then settled because the cell for the field's row must exist
    // before the field can go into it. If an assertion fails here, GoogleTest skips the test's
    // body, so the tests can use the table without checking it again.
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::KeyboardManager::sharedManager()->setEnabled(true);
        window_ = ToolkitEnvironment::makeScreenWindow();
        navigation_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window_->setRootViewController(navigation_);
        navigation_->pushViewController(screen_, false);
        ASSERT_TRUE(ToolkitEnvironment::settle());
        table_ = std::dynamic_pointer_cast<ui::TableView>(screen_->view());
        ASSERT_TRUE(table_);
        auto cell = table_->cellForRowAtIndexPath({0, kFieldRow});
        ASSERT_TRUE(cell);
        // As a subview of the cell, the field travels with the row when the table scrolls.
        cell->addSubview(field_);
    }
    void TearDown() override {
        // Ends the editing while the manager is still on, then switches off the shared manager so
        // the next test doesn't inherit it.
        if (auto responder = ui::Responder::currentFirstResponder()) responder->resignFirstResponder();
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        ToolkitTest::TearDown();
    }
    // The top of the keyboard's toolbar, in screen points.
    static double keyboardToolbarTop() {
        // Call this while the keyboard is up with the manager switched on: the accessory view and
        // its window are used without a check.
        auto toolbar = ui::Keyboard::shared().inputAccessoryView();
        return toolbar->window()->frame().minY() + toolbar->convertPointToView({0, 0}, nullptr).y;
    }
    static ui::Rect inWindow(const ui::View& view, const ui::Rect& rect) {
        return view.convertRectToView(rect, nullptr);
    }

    std::shared_ptr<test::TableFixture> fixture_ = test::TableFixture::uniform({kRows}, kRow);
    // Built from the fixture declared just above, so the two must keep this order.
    std::shared_ptr<TableScreen> screen_ = std::make_shared<TableScreen>(fixture_);
    // A height of 40 at y 2 leaves 2 points free above and below in a 44-point row.
    std::shared_ptr<ui::TextField> field_ = std::make_shared<ui::TextField>(ui::Rect(20, 2, 335, 40));
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::shared_ptr<ui::TableView> table_;
};

TEST_F(KeyboardScrollViewTest, TheTableScrollsTheFieldAboveTheKeyboardAndGivesBackItsInsetAfterwards) {
    const ui::Rect barFrame = navigation_->navigationBar()->frame();
    const ui::Rect stackFrame = navigation_->view()->frame();
    const ui::Rect tableFrame = table_->frame();
    // Recorded before the editing, as the value that has to come back at the end.
    const ui::EdgeInsets restingInset = table_->adjustedContentInset();
    // With a maximum of 0 at rest, the offset above 0 expected later can't be put down to rows
    // that were too long for the table anyway.
    ASSERT_EQ(table_->maximumContentOffset().y, 0) << "the rows fit the table";

    ToolkitEnvironment::tap(*field_);
    ASSERT_TRUE(field_->isFirstResponder());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    const double toolbarTop = keyboardToolbarTop();
    // The toolbar has to overlap the table, or there would be no room to make and the inset
    // checked below would not be positive.
    ASSERT_LT(toolbarTop, tableFrame.maxY());
    EXPECT_EQ(navigation_->navigationBar()->frame(), barFrame) << "the navigation bar stays";
    EXPECT_EQ(navigation_->view()->frame(), stackFrame) << "the stack's view stays";
    EXPECT_EQ(table_->frame(), tableFrame) << "the table stays; its content scrolls";
    EXPECT_GT(table_->contentOffset().y, 0);
    // Same rule as for a field outside a table: its bottom edge plus the margin meets the top of
    // the keyboard's toolbar. Here scrolling gets it there instead of a moved view.
    EXPECT_DOUBLE_EQ(inWindow(*field_, field_->bounds()).maxY() + ui::KeyboardManager::kFieldMargin, toolbarTop);
    // The room left is exactly the part of the table that is covered, from the toolbar's top down
    // to the table's bottom edge.
    EXPECT_DOUBLE_EQ(table_->adjustedContentInset().bottom, tableFrame.maxY() - toolbarTop);
    EXPECT_EQ(table_->contentInset(), ui::EdgeInsets{}) << "the application's inset is left alone";

    // The last row comes up above the keyboard, the field still on show and edited.
    table_->scrollToRowAtIndexPath({0, kRows - 1}, ui::TableView::ScrollPosition::Bottom, false);
    // The content ends with the last row, so bringing that row to the bottom uses up the whole
    // scroll range, keyboard room included.
    EXPECT_DOUBLE_EQ(table_->contentOffset().y, table_->maximumContentOffset().y);
    EXPECT_DOUBLE_EQ(inWindow(*table_, table_->rectForRowAtIndexPath({0, kRows - 1})).maxY(), toolbarTop);
    // Scrolling from code must not end the editing, even though the field has moved from where the
    // manager put it.
    EXPECT_TRUE(field_->isFirstResponder());

    field_->resignFirstResponder();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(table_->adjustedContentInset(), restingInset) << "the inset is back";
    // Without the keyboard's room the largest offset is 0 again, so the table has to scroll back
    // by itself; an offset kept from the editing would lie outside the range.
    EXPECT_EQ(table_->contentOffset().y, 0) << "within the limits again";
    // The shown scroll position has arrived too, not just the value it was heading for.
    EXPECT_EQ(table_->presentationBoundsOrigin().y, 0);
    EXPECT_EQ(navigation_->navigationBar()->frame(), barFrame);
}

}  // namespace
