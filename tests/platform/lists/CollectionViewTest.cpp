// Grids: the flow layout's arithmetic, and a grid on screen driven by taps.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/lists/CollectionView.h"
#include "platform/lists/CollectionViewCell.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/Finger.h"
#include "support/GridFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::CollectionView;
using ui::CollectionViewFlowLayout;
using ui::Color;
using ui::IndexPath;
using ui::Rect;

// Uses one spacing both between the items of a row and between rows.
CollectionViewFlowLayout layoutOf(ui::Size item, double spacing, ui::EdgeInsets inset) {
    CollectionViewFlowLayout layout;
    layout.itemSize = item;
    layout.minimumInteritemSpacing = spacing;
    layout.minimumLineSpacing = spacing;
    layout.sectionInset = inset;
    return layout;
}

// `item` and `items` are independent: the frame of `item` is computed even when a section of
// `items` items would not contain it.
struct FlowCase {
    std::string name;
    CollectionViewFlowLayout layout;
    double width;
    std::int64_t perRow;
    std::int64_t item;
    Rect frame;  // of `item` in a section at the top
    std::int64_t items;
    double sectionHeight;  // of `items` items
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowLayoutTest, ItemsFillRowsLeftToRight) {
    const FlowCase& c = GetParam();
    EXPECT_EQ(c.layout.itemsPerRow(c.width), c.perRow);
    EXPECT_EQ(c.layout.itemFrame(c.item, 0, c.width), c.frame);
    EXPECT_EQ(c.layout.itemFrame(c.item, 500, c.width), c.frame.offsetBy(0, 500)) << "below a section top";
    EXPECT_DOUBLE_EQ(c.layout.sectionHeight(c.items, c.width), c.sectionHeight);
    // A point can only find an item that exists. The empty-section case asks for the frame of item
    // 0 but has no items to hit.
    if (c.item < c.items) {
        EXPECT_EQ(c.layout.itemAtPoint(c.frame.center(), 0, c.items, c.width), c.item);
    }
}

// Section heights are the insets plus the rows and the gaps between them. "Inset" has 24 items in
// 4 rows: 10 + 4 * 50 + 3 * 10 + 10 = 250. "ExactFit" has 7 items in 3 rows: 3 * 40 + 2 * 10 =
// 140. An item wider than the grid still gets a row of its own, and an empty section is as high as
// its insets, 4 + 6 = 10.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FlowLayoutTest,
    ::testing::Values(
        // (375 - 20 + 10) / 60: six a row; item 7 is the second of the second row.
        FlowCase{"Inset", layoutOf({50, 50}, 10, {10, 10, 10, 10}), 375, 6, 7, {70, 70, 50, 50}, 24, 250},
        // Three items and two gaps fill 200 points exactly.
        FlowCase{"ExactFit", layoutOf({60, 40}, 10, {}), 200, 3, 5, {140, 50, 60, 40}, 7, 140},
        FlowCase{"WiderThanTheGrid", layoutOf({300, 20}, 5, {}), 200, 1, 2, {0, 50, 300, 20}, 3, 70},
        FlowCase{"EmptySectionKeepsItsInsets", layoutOf({50, 50}, 10, {4, 0, 6, 0}), 100, 1, 0, {0, 4, 50, 50}, 0, 10}),
    [](const auto& info) { return info.param.name; });

// Columns and rows both start at 10 and repeat every 60, so items cover 10 to 60, 70 to 120 and so
// on, and 65 falls in a gap. Twelve items fill two rows, ending at 120; y = 200 lies in the fourth
// row, which they do not reach. The sixth column ends at 360, left of 370.
TEST(FlowLayoutGapTest, PointsBetweenItemsFindNone) {
    auto layout = layoutOf({50, 50}, 10, {10, 10, 10, 10});
    EXPECT_EQ(layout.itemAtPoint({65, 30}, 0, 24, 375), std::nullopt) << "between two items";
    EXPECT_EQ(layout.itemAtPoint({30, 65}, 0, 24, 375), std::nullopt) << "between two rows";
    EXPECT_EQ(layout.itemAtPoint({5, 30}, 0, 24, 375), std::nullopt) << "in the inset";
    EXPECT_EQ(layout.itemAtPoint({30, 200}, 0, 12, 375), std::nullopt) << "past the last item";
    EXPECT_EQ(layout.itemAtPoint({370, 30}, 0, 24, 375), std::nullopt) << "right of the last column";
}

// Items far smaller than a point: the quotients the layout works with lie far
// past any integer, and what it answers stays what the items' places give.
TEST(FlowLayoutTinyItemTest, CountsStayIntegers) {
    // 375 / 1e-300 is 3.75e302, far beyond 64 bits, so the count per row has to be capped before
    // it becomes an integer.
    auto layout = layoutOf({1e-300, 1e-300}, 0, {});
    EXPECT_EQ(layout.itemsPerRow(375), CollectionViewFlowLayout::kMostItemsPerRow);
    // The pair is a half-open range, the first item and one past the last: {0, 10} is all ten
    // items, {10, 10} none.
    EXPECT_EQ(layout.itemsBetween(0, 300, 0, 10, 375), std::make_pair(std::int64_t{0}, std::int64_t{10}));
    EXPECT_EQ(layout.itemsBetween(200, 300, 0, 10, 375), std::make_pair(std::int64_t{10}, std::int64_t{10}))
        << "below the only row";
    // 5.5e-300 / 1e-300 is 5.5, the middle of item 5.
    EXPECT_EQ(layout.itemAtPoint({5.5e-300, 0.5e-300}, 0, 10, 375), 5);
    EXPECT_EQ(layout.itemAtPoint({300, 0.5e-300}, 0, 10, 375), std::nullopt) << "right of the last item";
    EXPECT_EQ(layout.itemAtPoint({0.5e-300, 300}, 0, 10, 375), std::nullopt) << "below the only row";
}

class CollectionViewTest : public test::ToolkitTest {
protected:
    // The grid's origin is at y = 40 in the window, which is why points in the grid go through
    // `inWindow` before a tap or a colour lookup. The base set-up runs before anything is built on
    // the toolkit.
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        finger = std::make_unique<test::Finger>(window);
        grid = CollectionView::create({0, 40, 375, 300}, layoutOf({50, 50}, 10, {10, 10, 10, 10}));
        window->addSubview(grid);
    }

    // Takes one item count per section. The layout is forced here so that cells, and the requests
    // for them, exist as soon as this returns. The fixture stays in a member for tests to read its
    // requests and reports.
    void show(std::vector<std::int64_t> items) {
        fixture = std::make_shared<test::GridFixture>(std::move(items));
        fixture->attach(*grid);
        grid->layoutIfNeeded();
    }

    void tapItem(const IndexPath& path) {
        finger->tap(test::inWindow(*grid, grid->frameForItemAtIndexPath(path).center()));
    }

    // The colour on screen at a point of an item's cell.
    Color shownAt(const IndexPath& path, ui::Point point) {
        // The clock moves on and the whole screen is drawn again before the snapshot, so the
        // colour read reflects changes made just before the call.
        ToolkitEnvironment::advance(1);
        ui::Screen::mainScreen().displayAll();
        Rect frame = grid->frameForItemAtIndexPath(path);
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(),
                                  test::inWindow(*grid, {frame.minX() + point.x, frame.minY() + point.y}));
    }

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<test::Finger> finger;
    std::shared_ptr<CollectionView> grid;
    std::shared_ptr<test::GridFixture> fixture;
};

// Covers content shorter than the grid: 200 points in 300, so all 8 + 3 items are on show.
TEST_F(CollectionViewTest, SectionsFollowEachOtherAndCellsTakeTheirItemsFrames) {
    show({8, 3});
    ASSERT_EQ(grid->numberOfSections(), 2);
    EXPECT_EQ(grid->numberOfItemsInSection(1), 3);
    // Section 0: two rows (6 + 2), 10 + 50 + 10 + 50 + 10 = 130 high.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 6}), (Rect{10, 70, 50, 50}));
    // Section 1 starts where section 0 ends, at 130, and its top inset adds 10. Its single row
    // makes it 70 high, for a content height of 200.
    EXPECT_EQ(grid->frameForItemAtIndexPath({1, 0}), (Rect{10, 140, 50, 50}));
    EXPECT_EQ(grid->frameForItemAtIndexPath({1, 3}), Rect()) << "no such item";
    EXPECT_EQ(grid->contentSize(), (ui::Size{375, 200}));
    for (const auto& path : grid->indexPathsForVisibleItems()) {
        auto cell = grid->cellForItemAtIndexPath(path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->frame(), grid->frameForItemAtIndexPath(path));
        // The tag encodes the path, so a cell filled for one item but placed at another would be
        // caught.
        EXPECT_EQ(cell->tag(), 100 * path.section + path.item());
        EXPECT_EQ(cell->superview(), grid.get());
    }
    EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 11u);
    // x = 75 is in the second column (70 to 120) and y = 150 in section 1's row (140 to 190).
    EXPECT_EQ(grid->indexPathForItemAtPoint({75, 150}), (IndexPath{1, 1}));
}

TEST_F(CollectionViewTest, OnlyItemsOnShowAreViewsAndLeavingCellsAreReused) {
    show({120});
    // 300 points of rows 60 apart starting at 10: rows 0 to 4, six items each.
    EXPECT_EQ(fixture->cellRequests.size(), 30u);
    // Item 40 is in row 6, which starts at 370, below the visible 300 points.
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 40}), nullptr);
    // Holding the cells keeps them alive, so a new cell cannot take the address of a freed one and
    // pass for a reused cell below.
    std::vector<std::shared_ptr<ui::CollectionViewCell>> before;
    for (const auto& path : grid->indexPathsForVisibleItems()) before.push_back(grid->cellForItemAtIndexPath(path));

    // Rows 10 to 14 are now on show, items 60 to 89. Row 9 covers 550 to 600 and only touches the
    // top edge, which does not count as visible.
    grid->setContentOffset({0, 600});
    auto after = grid->indexPathsForVisibleItems();
    ASSERT_EQ(after.size(), 30u);
    EXPECT_EQ(after.front(), (IndexPath{0, 60})) << "row 9 ends at 600, where the view starts";
    EXPECT_EQ(after.back(), (IndexPath{0, 89})) << "row 14 starts at 850, above 900";
    for (const auto& path : after) {
        auto cell = grid->cellForItemAtIndexPath(path);
        EXPECT_NE(std::find(before.begin(), before.end(), cell), before.end()) << "cells come from the pool";
    }
}

TEST_F(CollectionViewTest, ATapSelectsAnItemAndItsSelectedBackgroundShowsOnlyWhileSelected) {
    show({12});
    // Both points are relative to the cell's corner. On a selected cell the edge point turns black
    // while the middle keeps the cell's own colour, so the two together tell a ring from a filled
    // cell.
    const ui::Point edge{2, 25}, middle{25, 25};
    EXPECT_TRUE(test::colorsNear(shownAt({0, 2}, edge), Color(0.9, 0.6, 0.2, 1)));

    tapItem({0, 2});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 2"}));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 2})->isSelected());
    EXPECT_TRUE(test::colorsNear(shownAt({0, 2}, edge), Color::blackColor())) << "the ring inside the edge";
    EXPECT_TRUE(test::colorsNear(shownAt({0, 2}, middle), Color(0.9, 0.6, 0.2, 1)));

    tapItem({0, 5});
    // With single selection the old item is deselected, and reported, before the new one is
    // selected.
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 2", "deselect 0 2", "select 0 5"}));
    EXPECT_TRUE(test::colorsNear(shownAt({0, 2}, edge), Color(0.9, 0.6, 0.2, 1))) << "gone when deselected";
    EXPECT_TRUE(test::colorsNear(shownAt({0, 5}, edge), Color::blackColor()));

    // Between items a tap selects nothing.
    finger->tap(test::inWindow(*grid, {65, 35}));
    EXPECT_EQ(fixture->reports.size(), 3u);
}

TEST_F(CollectionViewTest, MultipleSelectionAndSelectingInCode) {
    grid->setAllowsMultipleSelection(true);
    show({12});
    tapItem({0, 4});
    tapItem({0, 1});
    // Paths come back in item order, not in the order of the taps: item 4 was tapped first.
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 1}, {0, 4}}));
    // With multiple selection, a tap on a selected item deselects it and leaves the others alone.
    tapItem({0, 4});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 4", "select 0 1", "deselect 0 4"}));

    // Clears only the record of reports. Item 1 is still selected here, which gives the
    // deselection below something to undo.
    fixture->reports.clear();
    grid->selectItemAtIndexPath({0, 7}, false);
    grid->deselectItemAtIndexPath({0, 1}, false);
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 7}}));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 7})->isSelected());
    EXPECT_TRUE(fixture->reports.empty()) << "selecting in code reports nothing";
}

TEST_F(CollectionViewTest, ReloadDataAsksAgainAndClearsTheSelection) {
    show({12});
    grid->selectItemAtIndexPath({0, 3}, false);
    fixture->items = {2, 2};
    // Forgets the requests of the first layout, so the 4 counted below are the 2 + 2 items of the
    // new sections.
    fixture->cellRequests.clear();
    grid->reloadData();
    // The new section count must already be there before the layout that creates the cells.
    EXPECT_EQ(grid->numberOfSections(), 2);
    grid->layoutIfNeeded();
    EXPECT_EQ(fixture->cellRequests.size(), 4u);
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
    // Section 0 now holds only items 0 and 1, so the path selected earlier no longer names an
    // item.
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 3}), nullptr);
}

// At 100 points without gaps or insets, 375 holds three items a row. Item 4 is then the second of
// the second row, at (100, 100), and 12 items make four rows, 400 high.
TEST_F(CollectionViewTest, ANewLayoutMovesTheItems) {
    show({12});
    grid->setCollectionViewLayout(layoutOf({100, 100}, 0, {}));
    grid->layoutIfNeeded();
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 4})->frame(), (Rect{100, 100, 100, 100}));
    EXPECT_EQ(grid->contentSize().height, 400);
}

}  // namespace
