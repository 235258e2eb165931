// Tables through their public operations, with a data source that logs what
// it is asked and told.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ClassRegistry.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Animator.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/Finger.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::TableFixture;
using test::ToolkitEnvironment;
using ui::IndexPath;
using ui::Point;
using ui::Rect;
using ui::TableView;
using ui::TableViewCell;

// Ten rows of this height fill the 440-point table exactly, which is where the counts of ten cells
// come from.
constexpr double kRow = 44;
// The table starts 64 points down, so a mix-up of window and table coordinates does not go
// unnoticed.
const Rect kTableFrame{0, 64, 375, 440};

// Makes a table without any data. A test sets up what it needs on the table, then calls show()
// with a fixture, which acts as data source and delegate and logs the calls.
class TableViewTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        table = TableView::create(kTableFrame);
        window->addSubview(table);
    }

    // Attaches `source` and lays the table out.
    void show(const std::shared_ptr<TableFixture>& source) {
        // Kept in a member, so the source lives as long as the test and its logs can be read after
        // the table has used it.
        fixture = source;
        fixture->attach(*table);
        // The layout is what makes the table ask for cells; the request logs are compared right
        // after it.
        table->layoutIfNeeded();
    }

    // The middle of a row, in window space.
    Point middleOf(const IndexPath& path) {
        // The row's rectangle is in content coordinates, so the result depends on the scroll
        // position at the time of the call. Unscrolled, row 1 of 44-point rows has its centre at
        // 66 in the table and at 64 + 66 = 130 in the window.
        return test::inWindow(*table, table->rectForRowAtIndexPath(path).center());
    }
    // Needs a finger with a window, which TouchedTableTest provides; the finger of the plain
    // fixture has none.
    void tapRow(const IndexPath& path) { finger.tap(middleOf(path)); }

    // The table's cells that are in the view tree.
    std::vector<std::shared_ptr<TableViewCell>> cellsInTree() const {
        // Header views are subviews of the table as well, hence the cast that picks out the cells.
        std::vector<std::shared_ptr<TableViewCell>> cells;
        for (const auto& subview : table->subviews())
            if (auto cell = std::dynamic_pointer_cast<TableViewCell>(subview)) cells.push_back(cell);
        return cells;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TableView> table;
    std::shared_ptr<TableFixture> fixture;
    test::Finger finger{nullptr};
};

// The finger needs the window, which SetUp makes.
class TouchedTableTest : public TableViewTest {
protected:
    void SetUp() override {
        TableViewTest::SetUp();
        // Runs after the base set-up, as the window does not exist before it.
        finger = test::Finger(window);
    }
};

// Four kinds of section in one table: a titled one with two rows of different heights, an untitled
// one, a titled one without rows, and one whose header height of 40 and header view come from the
// delegate.
std::shared_ptr<TableFixture> mixedSections() {
    auto fixture = std::make_shared<TableFixture>();
    fixture->sections = {
        {{44, 60}, "First", {}, false},
        {{30}, {}, {}, false},
        {{}, "Empty", {}, false},
        {{50}, {}, 40.0, true},
    };
    return fixture;
}

// The expected rectangles are in content coordinates, so they do not depend on the table's place
// in the window.
struct LayoutCase {
    std::string name;
    TableView::Style style;
    double tableHeaderHeight;
    std::vector<Rect> headers;  // sections 0 to 3; empty: no header
    std::vector<std::pair<IndexPath, Rect>> rows;
    double contentHeight;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TableLayoutTest : public TableViewTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TableLayoutTest, SectionsHeadersAndRowsStackDownTheContent) {
    const LayoutCase& c = GetParam();
    // Style and table header are set before the data is shown, so the first layout already takes
    // them into account.
    table->setStyle(c.style);
    // The view is made 100 points wide; the table is expected to stretch it to its own 375 and to
    // keep its height.
    if (c.tableHeaderHeight > 0) table->setTableHeaderView(ui::View::create({0, 0, 100, c.tableHeaderHeight}));
    show(mixedSections());

    ASSERT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    for (std::int64_t s = 0; s < 4; ++s)
        EXPECT_EQ(table->rectForHeaderInSection(s), c.headers[static_cast<std::size_t>(s)]) << "header " << s;
    for (const auto& [path, rect] : c.rows) EXPECT_EQ(table->rectForRowAtIndexPath(path), rect) << test::rowText(path);
    // Paths outside the data give an empty rectangle instead of an error, both for a row past the
    // end of a section and for a section past the last.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}), Rect()) << "no such row";
    EXPECT_EQ(table->rectForRowAtIndexPath({4, 0}), Rect()) << "no such section";
    EXPECT_EQ(table->contentSize(), (ui::Size{375, c.contentHeight}));
    if (c.tableHeaderHeight > 0) {
        EXPECT_EQ(table->tableHeaderView()->frame(), (Rect{0, 0, 375, c.tableHeaderHeight}));
    }
}

// Plain, from the top: header 0 to 28, rows to 72 and 132, section 1 without a header to 162, the
// empty section's header to 190, the delegate's header to 230, and the last row to 280. A table
// header of 100 shifts everything by 100. Grouped: header to 38, rows to 82 and 142, a gap to 152,
// row to 182, gap to 192, header to 230, gap to 240, header to 280, row to 330, and a last gap to
// 340. The empty section has its gap too.
INSTANTIATE_TEST_SUITE_P(
    Styles, TableLayoutTest,
    ::testing::Values(
        // Plain: headers 28 high for titled sections; section 3's delegate gives 40.
        LayoutCase{"Plain",
                   TableView::Style::Plain,
                   0,
                   {{0, 0, 375, 28}, {0, 132, 375, 0}, {0, 162, 375, 28}, {0, 190, 375, 40}},
                   {{{0, 0}, {0, 28, 375, 44}},
                    {{0, 1}, {0, 72, 375, 60}},
                    {{1, 0}, {0, 132, 375, 30}},
                    {{3, 0}, {0, 230, 375, 50}}},
                   280},
        LayoutCase{"PlainUnderATableHeader",
                   TableView::Style::Plain,
                   100,
                   {{0, 100, 375, 28}, {0, 232, 375, 0}, {0, 262, 375, 28}, {0, 290, 375, 40}},
                   {{{0, 0}, {0, 128, 375, 44}}, {{1, 0}, {0, 232, 375, 30}}, {{3, 0}, {0, 330, 375, 50}}},
                   380},
        // Grouped: headers 38 high and 10 points after every section.
        LayoutCase{"Grouped",
                   TableView::Style::Grouped,
                   0,
                   {{0, 0, 375, 38}, {0, 152, 375, 0}, {0, 192, 375, 38}, {0, 240, 375, 40}},
                   {{{0, 0}, {0, 38, 375, 44}},
                    {{0, 1}, {0, 82, 375, 60}},
                    {{1, 0}, {0, 152, 375, 30}},
                    {{3, 0}, {0, 280, 375, 50}}},
                   340}),
    [](const auto& info) { return info.param.name; });

// Follows three sources of headers: a title, a view from the delegate, and neither. Then scrolls
// none of them, but shrinks the table to see a header leave and come back.
TEST_F(TableViewTest, HeaderTitlesGetTheDefaultLabelAndDelegateViewsTheirPlace) {
    show(mixedSections());
    auto titled = table->headerViewForSection(0);
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->superview(), table.get());
    EXPECT_EQ(titled->frame(), (Rect{0, 0, 375, 28}));
    std::shared_ptr<ui::Label> label;
    // Searches by type, so the test does not depend on where in the header the label is placed
    // among the subviews.
    for (const auto& subview : titled->subviews())
        if (auto found = std::dynamic_pointer_cast<ui::Label>(subview)) label = found;
    ASSERT_TRUE(label) << "a titled section without a header view shows its title in a label";
    EXPECT_EQ(label->text(), "First");
    EXPECT_GT(label->frame().minX(), 0) << "the title is inset from the edge";

    auto own = table->headerViewForSection(3);
    ASSERT_TRUE(own);
    // The tag is the mark of the fixture's own view, which tells it apart from a default header
    // the table might have made.
    EXPECT_EQ(own->tag(), 1003) << "the delegate's header view is used as it is";
    EXPECT_EQ(own->frame(), (Rect{0, 190, 375, 40})) << "sized to the header";
    EXPECT_EQ(table->headerViewForSection(1), nullptr) << "no title, no height: no header";

    // Headers are asked again when they come back on show.
    auto first = table->headerViewForSection(3);
    // With a height of 100 and no offset the table shows 0 to 100, while the header of section 3
    // starts at 190.
    table->setFrame({0, 64, 375, 100});
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(3), nullptr) << "a header off show is not a view";
    table->setFrame(kTableFrame);
    table->layoutIfNeeded();
    auto again = table->headerViewForSection(3);
    ASSERT_TRUE(again);
    // The test still holds the old view, so a new one cannot have been made at the same address
    // and the comparison is reliable.
    EXPECT_NE(again, first);
}

TEST_F(TableViewTest, OnlyTheRowsOnShowAreViews) {
    show(TableFixture::uniform({100}, kRow));
    // 440 points show rows 0 to 9.
    std::vector<IndexPath> firstTen;
    // Row 10 starts at 440, exactly at the lower edge, and does not count as on show.
    for (int r = 0; r < 10; ++r) firstTen.push_back({0, r});
    EXPECT_EQ(fixture->cellRequests, firstTen) << "only rows on show are asked for";
    EXPECT_EQ(cellsInTree().size(), 10u);
    EXPECT_EQ(table->indexPathsForVisibleRows(), firstTen);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 9}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);

    // Half a row in: rows 50 (partly) to 60 (partly).
    table->setContentOffset({0, 50 * kRow + 22});
    // The offset is 50 * 44 + 22 = 2222 and the lower edge is at 2662, half way through row 60.
    // Two rows are cut in half, so eleven cells are needed instead of ten.
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 11u);
    EXPECT_EQ(visible.front(), (IndexPath{0, 50}));
    EXPECT_EQ(visible.back(), (IndexPath{0, 60}));
    EXPECT_EQ(cellsInTree().size(), 11u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5}), nullptr);
    auto cell = table->cellForRowAtIndexPath({0, 55});
    ASSERT_TRUE(cell);
    // Cells are placed in content coordinates and do not move when the table scrolls: row 55 is at
    // 55 * 44 = 2420 whatever the offset.
    EXPECT_EQ(cell->frame(), (Rect{0, 55 * kRow, 375, kRow}));
    EXPECT_EQ(cell->textLabel()->text(), "0.55");
}

// Separates what belongs to the cell, such as added subviews and its background colour, from what
// belongs to the row, such as the text and the selection. The first stays on a reused cell; the
// second must follow the row.
TEST_F(TableViewTest, ACellScrolledOutAndBackIsReusedAndKeepsItsLeftovers) {
    show(TableFixture::uniform({100}, kRow));
    auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    // Something the data source knows nothing about, so nothing takes it off the cell again when
    // the next row is set up.
    auto leftover = ui::View::create({1, 1, 5, 5});
    leftover->setTag(77);
    first->contentView()->addSubview(leftover);
    first->setBackgroundColor(ui::Color(1, 0, 0, 1));
    table->selectRowAtIndexPath({0, 0}, false, TableView::ScrollPosition::None);
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(fixture->cellsMade, 10);

    // At 20 * 44 = 880 none of the first ten rows is left on show, so their cells are free for
    // rows 20 to 29 and no new cell has to be made.
    table->setContentOffset({0, 20 * kRow});
    auto cells = table->visibleCells();
    EXPECT_EQ(fixture->cellsMade, 10) << "rows 20 to 29 take the ten cells that left";
    auto reused = std::find(cells.begin(), cells.end(), first);
    ASSERT_NE(reused, cells.end()) << "the cell of row 0 shows another row now";
    EXPECT_EQ(first->viewWithTag(77), leftover) << "a reused cell keeps what earlier set-ups left";
    EXPECT_EQ(first->backgroundColor(), ui::Color(1, 0, 0, 1));
    // Which of the new rows gets the old cell is not laid down, so the test looks for it and
    // compares the text with whichever row it finds.
    for (const auto& path : table->indexPathsForVisibleRows()) {
        if (table->cellForRowAtIndexPath(path) == first) {
            EXPECT_EQ(first->textLabel()->text(), test::rowText(path)) << "set up for its new row";
        }
    }
    EXPECT_FALSE(first->isSelected()) << "the selection belongs to row 0, not to its old cell";
    EXPECT_EQ(first->reuseIdentifier(), TableFixture::kReuseIdentifier);

    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    EXPECT_EQ(fixture->cellsMade, 10);
    // Row 0 may come back in another of the ten cells. Only its text and its selection are
    // checked, not the identity of the cell.
    auto back = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->textLabel()->text(), "0.0");
    EXPECT_TRUE(back->isSelected()) << "row 0 is still selected when it comes back";
    EXPECT_EQ(cellsInTree().size(), 10u);
}

TEST_F(TableViewTest, DequeuingAnUnknownIdentifierGivesNothing) {
    show(TableFixture::uniform({3}, kRow));
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("nothing"), nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("nothing", {0, 0}), nullptr);
    // The three cells made so far serve the rows on show, yet a known identifier still gives a
    // cell. An unknown one gives null in both forms of the call, so callers have to check for it.
    EXPECT_TRUE(table->dequeueReusableCellWithIdentifier(TableFixture::kReuseIdentifier));
}

TEST_F(TableViewTest, DequeuingForAnIndexPathSizesTheCellForItsRow) {
    auto source = TableFixture::uniform({3}, kRow);
    // Changed before the table reads the heights. Row 2 then starts at 2 * 44 = 88 and is 120
    // high.
    source->sections[0].rowHeights[2] = 120;
    show(source);
    auto placed = table->dequeueReusableCellWithIdentifier(TableFixture::kReuseIdentifier, {0, 2});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->frame(), (Rect{0, 88, 375, 120}));
    // The content view already has the row's size, so the cell is laid out by the time the caller
    // gets it and can be used to place subviews.
    EXPECT_EQ(placed->contentView()->frame(), (Rect{0, 0, 375, 120}));
    auto plain = table->dequeueReusableCellWithIdentifier(TableFixture::kReuseIdentifier);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame().width(), 375) << "as wide as the table";
}

// The fixture logs a report with each delegate call and, next to it, how many rows were selected
// at that moment. Together they show the order of state change and report.
TEST_F(TouchedTableTest, ATapSelectsOneRowAtATime) {
    show(TableFixture::uniform({10}, kRow));
    tapRow({0, 1});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    // The second tap gives two reports. The counts of 1, 0, 1 mean that the first is sent when
    // nothing is selected any more and the last when the new row is already selected.
    tapRow({0, 3});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 1", "deselect 0 1", "select 0 3"}));
    // The old row is deselected before the new one is selected.
    EXPECT_EQ(fixture->selectedAtReports, (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());

    tapRow({0, 3});
    EXPECT_EQ(fixture->reports.back(), "select 0 3") << "a selected row tapped again is selected again";
    // Three reports from before and one more: tapping the selected row again does not send a
    // deselection first.
    EXPECT_EQ(fixture->reports.size(), 4u);
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
}

TEST_F(TouchedTableTest, MultipleSelectionAddsRowsAndATapOnASelectedRowDeselectsIt) {
    table->setAllowsMultipleSelection(true);
    show(TableFixture::uniform({10}, kRow));
    // Tapped out of order on purpose of the checks below: the reports keep the order of the taps,
    // while the selected paths come sorted by row.
    for (int row : {3, 1, 5}) tapRow({0, row});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 3", "select 0 1", "select 0 5"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}, {0, 3}, {0, 5}})) << "in order";
    // With several rows selected, the single form gives the lowest path, not the one tapped first,
    // which was row 3.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));

    tapRow({0, 3});
    EXPECT_EQ(fixture->reports.back(), "deselect 0 3");
    // Three rows were selected, so a count of two shows that the row was already gone from the
    // selection when the delegate was told.
    EXPECT_EQ(fixture->selectedAtReports.back(), 2u) << "the row is deselected before the report";
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}, {0, 5}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 5})->isSelected());
}

TEST_F(TouchedTableTest, TapsChangeNothingWhenSelectionIsOff) {
    // Turns off selection by touch; the tap must neither change the state nor reach the delegate.
    table->setAllowsSelection(false);
    show(TableFixture::uniform({10}, kRow));
    tapRow({0, 2});
    EXPECT_TRUE(fixture->reports.empty());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

// A selection action's target: notes, among the fixture's reports, the row
// of the cell that sent the action and the rows selected at that moment.
class SelectionTarget : public ui::Object {
public:
    SelectionTarget(std::shared_ptr<TableView> table, std::shared_ptr<TableFixture> fixture)
        : table_(std::move(table)), fixture_(std::move(fixture)) {}
    // Writes one line such as "action from 0.4 with 0.1 with 0.4": the row of the sending cell,
    // then the selected rows in order.
    void rowTapped(const std::shared_ptr<ui::Object>& sender) {
        std::string note = "action";
        // The sender is matched by identity with the cells on show. If it were something else, the
        // "from" part would be missing and the comparison in the test would fail.
        for (const auto& path : table_->indexPathsForVisibleRows())
            if (table_->cellForRowAtIndexPath(path) == sender) note += " from " + test::rowText(path);
        // Read while the action runs, so the tapped row appears here only if the table has
        // selected it before sending the action.
        for (const auto& path : table_->indexPathsForSelectedRows()) note += " with " + test::rowText(path);
        // Goes into the same list as the delegate's reports, which makes the order of action and
        // report visible.
        fixture_->reports.push_back(note);
    }

private:
    // These are strong references. They make no cycle through the table's cells, because a cell
    // does not keep its target alive, as the test with a gone target shows.
    std::shared_ptr<TableView> table_;
    std::shared_ptr<TableFixture> fixture_;
};

// One series of taps with the complete log it should leave, actions and delegate reports mixed.
struct SelectionActionCase {
    std::string name;
    bool multiple;
    std::vector<int> tappedRows;
    std::vector<std::string> reports;
};

void PrintTo(const SelectionActionCase& c, std::ostream* os) { *os << c.name; }

class SelectionActionTest : public TouchedTableTest, public ::testing::WithParamInterface<SelectionActionCase> {};

TEST_P(SelectionActionTest, ATapThatSelectsSendsTheCellsActionBeforeTheDelegateHears) {
    // Puts the method under the name "rowTapped:", by which the cells refer to it. This has to be
    // in place before a tap sends the action.
    ui::ClassBuilder<SelectionTarget>().action("rowTapped:", &SelectionTarget::rowTapped).add();
    table->setAllowsMultipleSelection(GetParam().multiple);
    show(TableFixture::uniform({10}, kRow));
    auto target = std::make_shared<SelectionTarget>(table, fixture);
    // The action is set on the cells and not on the rows. All ten rows are on show and nothing
    // scrolls, so each cell keeps its row during the test.
    for (const auto& cell : table->visibleCells()) cell->setSelectionAction(target, "rowTapped:");
    for (int row : GetParam().tappedRows) tapRow({0, row});
    EXPECT_EQ(fixture->reports, GetParam().reports);
}

// On a change of row the old one is deselected and reported first, then the action goes out, and
// last comes the report of the new selection. A tap that deselects, as the third one in
// MultipleThenDeselect, sends no action.
INSTANTIATE_TEST_SUITE_P(
    Taps, SelectionActionTest,
    ::testing::Values(
        SelectionActionCase{"OneTap", false, {1}, {"action from 0.1 with 0.1", "select 0 1"}},
        SelectionActionCase{"AnotherRow",
                            false,
                            {1, 3},
                            {"action from 0.1 with 0.1", "select 0 1", "deselect 0 1", "action from 0.3 with 0.3",
                             "select 0 3"}},
        SelectionActionCase{"TheSelectedRowAgain",
                            false,
                            {2, 2},
                            {"action from 0.2 with 0.2", "select 0 2", "action from 0.2 with 0.2", "select 0 2"}},
        SelectionActionCase{"MultipleThenDeselect",
                            true,
                            {1, 4, 1},
                            {"action from 0.1 with 0.1", "select 0 1", "action from 0.4 with 0.1 with 0.4",
                             "select 0 4", "deselect 0 1"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TouchedTableTest, NoSelectionNoActionAndAGoneTargetGetsNothing) {
    ui::ClassBuilder<SelectionTarget>().action("rowTapped:", &SelectionTarget::rowTapped).add();
    show(TableFixture::uniform({10}, kRow));
    auto target = std::make_shared<SelectionTarget>(table, fixture);
    for (const auto& cell : table->visibleCells()) cell->setSelectionAction(target, "rowTapped:");
    // Selecting in code sends neither the action nor a report. Row 1 stays selected when selection
    // by touch is turned off, which is why its deselection is reported at the end.
    table->selectRowAtIndexPath({0, 1}, false, TableView::ScrollPosition::None);
    table->setAllowsSelection(false);
    tapRow({0, 2});
    EXPECT_TRUE(fixture->reports.empty()) << "selecting in code and taps without selection send nothing";

    table->setAllowsSelection(true);
    // This was the last strong reference to the target. The cells still carry the action, but the
    // tap skips it and the delegate hears of the selection as usual.
    target.reset();
    tapRow({0, 2});
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"deselect 0 1", "select 0 2"}));
}

TEST_F(TableViewTest, SelectingInCodeReportsNothing) {
    // Both passes use the same table. Attaching a new fixture gives the second pass an empty log,
    // and the expected lists hold only if row 70, selected at the end of the first pass, is no
    // longer selected.
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "multiple" : "single");
        table->setAllowsMultipleSelection(multiple);
        show(TableFixture::uniform({100}, kRow));
        table->selectRowAtIndexPath({0, 2}, false, TableView::ScrollPosition::None);
        table->selectRowAtIndexPath({0, 4}, true, TableView::ScrollPosition::None);
        table->selectRowAtIndexPath({3, 0}, false, TableView::ScrollPosition::None);  // no such row
        const std::vector<IndexPath> expected =
            multiple ? std::vector<IndexPath>{{0, 2}, {0, 4}} : std::vector<IndexPath>{{0, 4}};
        EXPECT_EQ(table->indexPathsForSelectedRows(), expected);
        // The second call replaces row 2 when one row may be selected and joins it when several
        // may.
        EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->isSelected(), multiple);
        table->deselectRowAtIndexPath({0, 4}, false);
        EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isSelected());
        // A scroll position brings the row on show, selected.
        table->selectRowAtIndexPath({0, 70}, false, TableView::ScrollPosition::Top);
        // 70 * 44 = 3080 is below the largest offset of 3960, so the row can really be brought to
        // the top.
        EXPECT_EQ(table->contentOffset().y, 70 * kRow);
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, 70})->isSelected());
        EXPECT_TRUE(fixture->reports.empty());
        // Rows 2 and 4 must be on show again for the next pass, since a row out of sight has no
        // cell and the checks use the pointer directly.
        table->setContentOffset({0, 0});
    }
}

// Highlight and selection are two steps: the first comes with the finger going down, the second
// with the finger going up over the same row.
TEST_F(TouchedTableTest, AFingerHighlightsItsRowUntilItLifts) {
    show(TableFixture::uniform({10}, kRow));
    finger.down(middleOf({0, 2}));
    // Held across the touch, so the same cell object is checked before and after the finger lifts.
    auto cell = table->cellForRowAtIndexPath({0, 2});
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(fixture->reports.empty()) << "nothing is selected before the finger lifts";
    finger.up(middleOf({0, 2}));
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());

    // Lifting over another row selects nothing.
    finger.down(middleOf({0, 4}));
    finger.up(middleOf({0, 5}));
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 2"}));
}

TEST_F(TouchedTableTest, ADragScrollsAndCancelsTheRowTap) {
    show(TableFixture::uniform({100}, kRow));
    const Point start = middleOf({0, 3});
    // Eight points stay below the distance that starts a drag, so the touch still belongs to the
    // row and the content has not moved.
    finger.dragAndHold(start, {start.x, start.y - 8});
    auto cell = table->cellForRowAtIndexPath({0, 3});
    EXPECT_TRUE(cell->isHighlighted()) << "a few points do not make a drag";
    EXPECT_EQ(table->contentOffset().y, 0);
    finger.move({start.x, start.y - 60});
    EXPECT_TRUE(table->isDragging());
    // The eight points moved before the drag began are not lost: the offset is the full 60, not
    // 52.
    EXPECT_EQ(table->contentOffset().y, 60) << "the content follows the finger from where it went down";
    EXPECT_FALSE(cell->isHighlighted()) << "the drag cancels the row's highlight";
    finger.up({start.x, start.y - 60});
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(fixture->reports.empty());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_EQ(table->contentOffset().y, 60) << "no momentum: the content stays where the finger lifted";
}

// Counts a button's taps and cancellations.
class ButtonWatcher : public ui::Object {
public:
    // Public counters that the test reads directly. Taps and cancellations are counted apart, as a
    // touch taken over by the table must end in the second and not in the first.
    int taps = 0;
    int cancels = 0;
    void tapped(const std::shared_ptr<ui::Object>&) { ++taps; }
    void cancelled(const std::shared_ptr<ui::Object>&) { ++cancels; }
};

TEST_F(TouchedTableTest, AButtonInARowTakesTapsButADragScrollsTheTable) {
    // Both names have to be registered before the button can send them to the watcher.
    ui::ClassBuilder<ButtonWatcher>()
        .action("tapped:", &ButtonWatcher::tapped)
        .action("cancelled:", &ButtonWatcher::cancelled)
        .add();
    show(TableFixture::uniform({100}, kRow));
    auto watcher = std::make_shared<ButtonWatcher>();
    auto button = ui::Button::create({300, 2, 60, 40});
    button->addTarget(watcher, "tapped:", ui::ControlEvent::TouchUpInside);
    button->addTarget(watcher, "cancelled:", ui::ControlEvent::TouchCancel);
    // Added to the content view of a cell on show, so the touch reaches the button through the row
    // and the table.
    table->cellForRowAtIndexPath({0, 1})->contentView()->addSubview(button);
    // Converted once, while the table is unscrolled. The tap does not move the content, so the
    // same window point still hits the button when the drag begins.
    const Point onButton = test::inWindow(*button, button->bounds().center());

    finger.tap(onButton);
    EXPECT_EQ(watcher->taps, 1);
    EXPECT_TRUE(fixture->reports.empty()) << "a tap on a button in a row does not select the row";

    finger.drag(onButton, {onButton.x, onButton.y - 100});
    EXPECT_EQ(watcher->taps, 1);
    EXPECT_EQ(watcher->cancels, 1) << "the drag takes the touch from the button";
    EXPECT_FALSE(button->isHighlighted());
    // The offset of 100 is beyond row 1, which ends at 88. The local pointer keeps the button
    // alive for the checks even though its row has left the show.
    EXPECT_EQ(table->contentOffset().y, 100);
}

// The held offset may lie outside the limits, the rest offset may not. A finger moving down makes
// the offset smaller.
struct OverscrollCase {
    std::string name;
    double startOffset;
    double fingerMove;  // down is positive
    double heldOffset;  // while the finger is down
    double restOffset;  // after the bounce
};

void PrintTo(const OverscrollCase& c, std::ostream* os) { *os << c.name; }

class OverscrollTest : public TouchedTableTest, public ::testing::WithParamInterface<OverscrollCase> {};

TEST_P(OverscrollTest, BeyondALimitTheContentFollowsAtHalfPaceAndBouncesBack) {
    const OverscrollCase& c = GetParam();
    show(TableFixture::uniform({100}, kRow));
    table->setContentOffset({0, c.startOffset});
    table->layoutIfNeeded();
    // The point is 200 below the top of what is on show, whatever the start offset is: adding the
    // offset gives a content point, and the conversion takes it off again.
    const Point start = test::inWindow(*table, {187, c.startOffset + 200});
    finger.dragAndHold(start, {start.x, start.y + c.fingerMove});
    // Up to a limit the content moves as far as the finger, beyond it half as far. From 40, a move
    // of 140 uses 40 points to reach the top, and the other 100 give -50. From 3960, a move of
    // -100 gives 3960 + 50 = 4010.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, c.heldOffset);
    finger.up({start.x, start.y + c.fingerMove});

    // The model is back within the limits at once; the screen shows it moving there.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, c.restOffset);
    // What is on screen starts from where the finger let go, so there is no jump when the model
    // value changes.
    EXPECT_DOUBLE_EQ(table->presentationBoundsOrigin().y, c.heldOffset);
    ToolkitEnvironment::advance(ui::ScrollView::kScrollAnimationDuration / 2);
    const double midway = table->presentationBoundsOrigin().y;
    // The midway position only has to differ from both ends, which leaves the timing curve open.
    EXPECT_GT(std::abs(midway - c.heldOffset), 0);
    EXPECT_GT(std::abs(midway - c.restOffset), 0);
    // Together with the half before, one and a half durations have passed, so the bounce must be
    // over and no animation may be left running.
    ToolkitEnvironment::advance(ui::ScrollView::kScrollAnimationDuration);
    EXPECT_DOUBLE_EQ(table->presentationBoundsOrigin().y, c.restOffset);
    EXPECT_FALSE(ui::Animator::shared().isAnimating());
}

// 100 rows of 44 in 440 points: offsets 0 to 3960.
INSTANTIATE_TEST_SUITE_P(Limits, OverscrollTest,
                         ::testing::Values(OverscrollCase{"PastTheTop", 0, 100, -50, 0},
                                           OverscrollCase{"DownToTheTopThenPast", 40, 140, -50, 0},
                                           OverscrollCase{"PastTheBottom", 3960, -100, 4010, 3960}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TouchedTableTest, AShortTableStillBouncesAndTheWheelStaysWithinLimits) {
    // Three rows take 132 of 440 points, so the lowest and the highest offset are both 0 and any
    // move is beyond a limit at once.
    show(TableFixture::uniform({3}, kRow));
    const Point start = test::inWindow(*table, {187, 300});
    finger.dragAndHold(start, {start.x, start.y - 40});
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 20) << "content shorter than the table moves at half pace";
    finger.up({start.x, start.y - 40});
    EXPECT_EQ(table->contentOffset().y, 0);
    // The result tells whether the wheel moved anything. Unlike a finger, the wheel cannot pull
    // the content past a limit.
    EXPECT_FALSE(window->sendScrollWheel(start, {0, 100})) << "nothing to scroll to";
}

// A positive wheel step raises the offset. Steps that are too long are cut to the range of 0 to
// 3960, and the call returns true as long as the offset changed at all.
TEST_F(TouchedTableTest, TheWheelScrollsTheTableUnderIt) {
    show(TableFixture::uniform({100}, kRow));
    const Point over = test::inWindow(*table, {187, 200});
    EXPECT_TRUE(window->sendScrollWheel(over, {0, 120}));
    EXPECT_EQ(table->contentOffset(), (Point{0, 120}));
    EXPECT_TRUE(window->sendScrollWheel(over, {0, -500}));
    EXPECT_EQ(table->contentOffset(), (Point{0, 0})) << "kept within the limits";
    // Already at the top, so the step changes nothing and is not taken.
    EXPECT_FALSE(window->sendScrollWheel(over, {0, -10}));
    EXPECT_TRUE(window->sendScrollWheel(over, {0, 10000}));
    EXPECT_EQ(table->contentOffset(), (Point{0, 3960}));
    // The table ends at 64 + 440 = 504, so 600 is below it.
    EXPECT_FALSE(window->sendScrollWheel({187, 600}, {0, -100})) << "no scroll view under the point";
}

TEST_F(TouchedTableTest, AFingerOnBouncingContentStopsIt) {
    show(TableFixture::uniform({100}, kRow));
    const Point start = test::inWindow(*table, {187, 200});
    // Leaves the content at -50 on screen with the model back at 0, and a bounce running between
    // them.
    finger.drag(start, {start.x, start.y + 100});
    // Short enough that the bounce is still on its way, which the assertion makes sure of before
    // the rest is tried.
    ToolkitEnvironment::advance(0.05);
    ASSERT_LT(table->presentationBoundsOrigin().y, 0) << "still bouncing";
    finger.dragAndHold(start, {start.x, start.y - 30});
    EXPECT_EQ(table->presentationBoundsOrigin().y, table->contentOffset().y) << "shown where the model is";
    // Counted from the model's 0 and not from the place where the bounce was caught: 30 points of
    // finger movement give an offset of 30.
    EXPECT_EQ(table->contentOffset().y, 30);
    // Enough time for the old bounce to finish, had it not been removed when the finger took hold.
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(table->presentationBoundsOrigin().y, 30) << "the old bounce does not carry on";
    finger.up({start.x, start.y - 30});
}

// One request with its start and end offset. The insets default to nothing, so the cases without
// bars or keyboard leave them out.
struct ScrollToCase {
    std::string name;
    std::int64_t row;
    TableView::ScrollPosition position;
    double from;
    double offset;
    ui::EdgeInsets bars = {};  // what bars laid over the table cover
    double keyboard = 0;       // what the keyboard covers of its bottom
};

void PrintTo(const ScrollToCase& c, std::ostream* os) { *os << c.name; }

class ScrollToRowTest : public TableViewTest, public ::testing::WithParamInterface<ScrollToCase> {};

TEST_P(ScrollToRowTest, BringsTheRowWhereAsked) {
    const ScrollToCase& c = GetParam();
    show(TableFixture::uniform({100}, kRow));
    // The insets narrow the part of the table that counts as on show and widen the range of
    // offsets, so they are set before the scroll is asked for.
    table->setBarInsets(c.bars);
    table->setKeyboardInset(c.keyboard);
    table->setContentOffset({0, c.from});
    table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, c.offset);
    // Without animation the row has its cell as soon as the call returns.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, c.row}));
}

using Position = TableView::ScrollPosition;
// Row 50 covers 2200 to 2244. Middle: 2222 - 220 = 2002; Bottom: 2244 - 440 = 1804; None moves to
// the nearer edge, or not at all. The bars leave 20 to 396 clear: Top 2200 - 20 = 2180, Bottom
// 2244 - 396 = 1848, limits -20 and 4400 - 396 = 4004. The larger of keyboard and bottom bar
// counts, not their sum: with 260 the clear part ends at 180, so Bottom is 2064 and the limit
// 4220; with 30 the bar's 44 decides.
INSTANTIATE_TEST_SUITE_P(
    Positions, ScrollToRowTest,
    ::testing::Values(ScrollToCase{"Top", 50, Position::Top, 0, 2200},
                      ScrollToCase{"Middle", 50, Position::Middle, 0, 2002},
                      ScrollToCase{"Bottom", 50, Position::Bottom, 0, 1804},
                      ScrollToCase{"NoneFromAbove", 50, Position::None, 0, 1804},
                      ScrollToCase{"NoneFromBelow", 50, Position::None, 3000, 2200},
                      ScrollToCase{"NoneWhenOnShow", 5, Position::None, 100, 100},
                      ScrollToCase{"TopClampedAtTheEnd", 99, Position::Top, 0, 3960},
                      ScrollToCase{"BottomClampedAtTheStart", 0, Position::Bottom, 500, 0},
                      // Bars cover 20 points at the top and 44 at the bottom.
                      ScrollToCase{"TopBelowTheBar", 50, Position::Top, 0, 2180, {20, 0, 44, 0}},
                      ScrollToCase{"BottomAboveTheBar", 50, Position::Bottom, 0, 1848, {20, 0, 44, 0}},
                      ScrollToCase{"NoneClearOfTheBars", 50, Position::None, 0, 1848, {20, 0, 44, 0}},
                      ScrollToCase{"TopClampedPastTheBar", 99, Position::Top, 0, 4004, {20, 0, 44, 0}},
                      ScrollToCase{"BottomClampedAboveTheStart", 0, Position::Bottom, 500, -20, {20, 0, 44, 0}},
                      // The keyboard covers the bottom bar and more, or less than it.
                      ScrollToCase{"BottomAboveTheKeyboard", 50, Position::Bottom, 0, 2064, {20, 0, 44, 0}, 260},
                      ScrollToCase{"BottomAboveTheBarOverLessKeyboard", 50, Position::Bottom, 0, 1848, {20, 0, 44, 0}, 30},
                      ScrollToCase{"TopClampedPastTheKeyboard", 99, Position::Top, 0, 4220, {20, 0, 44, 0}, 260}),
    [](const auto& info) { return info.param.name; });

TEST_F(TableViewTest, PointsFindTheirRows) {
    show(mixedSections());
    struct Case {
        Point point;
        std::optional<IndexPath> row;
    };
    // A row owns its top edge but not its bottom edge: 71.9 is still row 0 and 72 is row 1. The
    // same goes sideways, where 375 is already outside. Headers, and the end of the content at
    // 280, give no row.
    for (const Case& c :
         {Case{{10, 10}, std::nullopt},  // header of section 0
          Case{{10, 28}, IndexPath{0, 0}}, Case{{374, 71.9}, IndexPath{0, 0}}, Case{{10, 72}, IndexPath{0, 1}},
          Case{{10, 140}, IndexPath{1, 0}}, Case{{10, 170}, std::nullopt},  // header of the empty section
          Case{{10, 240}, IndexPath{3, 0}}, Case{{10, 280}, std::nullopt}, Case{{375, 40}, std::nullopt},
          Case{{-1, 40}, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(table->indexPathForRowAtPoint(c.point), c.row);
    }
}

TEST_F(TableViewTest, ReloadDataAsksAgainAndClearsTheSelection) {
    show(mixedSections());
    table->selectRowAtIndexPath({0, 1}, false, TableView::ScrollPosition::None);
    // Kept for comparison, because only the fact that the table asks again is checked and not how
    // often.
    const int questions = fixture->rowCountQuestions;
    fixture->cellRequests.clear();
    // The data changes behind the table's back; it goes on with the old numbers until reloadData()
    // is called.
    fixture->sections[0].rowHeights = {44, 44, 44};
    fixture->sections[0].title = "Renamed";

    table->reloadData();
    // The new row count is available straight after the reload, before the cells are made by the
    // next layout.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_GT(fixture->rowCountQuestions, questions);
    table->layoutIfNeeded();
    EXPECT_EQ(fixture->cellRequests.front(), (IndexPath{0, 0})) << "every row on show is asked for again";
    // Three rows in section 0, one in section 1 and one in section 3, all of which fit in the
    // table.
    EXPECT_EQ(fixture->cellRequests.size(), 5u);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    // Header 28 plus three rows of 44 make 160, and section 1 has no header of its own.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 160, 375, 30}));
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    auto label = std::dynamic_pointer_cast<ui::Label>(header->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Renamed");
}

struct InsertCase {
    std::string name;
    TableView::RowAnimation animation;
};

void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class InsertRowsTest : public TableViewTest, public ::testing::WithParamInterface<InsertCase> {};

// Inserts above and between existing rows and checks that selection, cells and frames move along
// with the rows they belong to.
TEST_P(InsertRowsTest, RowsAfterTheInsertionsMoveDownWithTheirCellsAndSelection) {
    show(TableFixture::uniform({5}, kRow));
    table->selectRowAtIndexPath({0, 3}, false, TableView::ScrollPosition::None);
    // The cells are named after their old row numbers, 3 and 1, and are followed by identity
    // through the change.
    auto third = table->cellForRowAtIndexPath({0, 3});
    auto first = table->cellForRowAtIndexPath({0, 1});
    fixture->cellRequests.clear();

    // The data source has to hold the new total of seven rows before the table is told of the
    // insertions.
    fixture->sections[0].rowHeights.assign(7, kRow);
    // The paths are positions in the finished table, given in no particular order. Old row 3 has
    // the new row 0 before it, which makes it row 4, and the new row 4 then pushes it to 5.
    table->insertRowsAtIndexPaths({{0, 4}, {0, 0}}, GetParam().animation);
    // Old rows 0 to 4 are now rows 1, 2, 3, 5 and 6.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 5}}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5}), third);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), first);
    EXPECT_TRUE(third->isSelected());
    // The rows that only moved keep their cells, so the data source is not asked for them again.
    EXPECT_EQ(fixture->cellRequests, (std::vector<IndexPath>{{0, 0}, {0, 4}})) << "only the new rows are asked for";
    EXPECT_EQ(third->frame(), (Rect{0, 5 * kRow, 375, kRow}));
    EXPECT_EQ(table->contentSize().height, 7 * kRow);

    if (GetParam().animation == TableView::RowAnimation::None) {
        EXPECT_EQ(third->presentationFrame(), third->frame());
    } else {
        // The frame is already the final one; only the presentation starts from the old place at 3
        // * 44 = 132 and moves to 5 * 44 = 220.
        EXPECT_EQ(third->presentationFrame(), (Rect{0, 3 * kRow, 375, kRow})) << "shown where it was";
        ToolkitEnvironment::advance(ui::ScrollView::kScrollAnimationDuration);
        EXPECT_EQ(third->presentationFrame(), third->frame()) << "and slides to its new place";
    }
}

INSTANTIATE_TEST_SUITE_P(Animations, InsertRowsTest,
                         ::testing::Values(InsertCase{"None", TableView::RowAnimation::None},
                                           InsertCase{"Automatic", TableView::RowAnimation::Automatic}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
