// Rows on their own and in a table: selection backgrounds, accessories and
// separators, checked by geometry and by pixels.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Rect;
using ui::TableViewCell;

// The colours below are written out as literals, so a change to the cell's own default greys makes
// the comparisons against them fail.
const Color kRed(1, 0, 0, 1);
const Color kSeparator(0.78, 0.78, 0.8, 1);
const Color kDefaultSelected(0.85, 0.85, 0.85, 1);

// Puts one 375 x 60 cell directly in a window, without a table around it. Tests that need a table
// take this cell out of the window first.
class TableViewCellTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        // The cell starts 100 points down, so cell and window coordinates differ: the point {100,
        // 30} of the cell is {100, 130} in the window.
        cell = TableViewCell::create({0, 100, 375, 60});
        window->addSubview(cell);
    }

    // The colour on screen at a point of the cell.
    Color shownAt(ui::Point point) {
        // Lets a second pass before drawing, so that a fade in progress has time to end. A test
        // that looks at the middle of an animation must therefore read the presentation values
        // instead of calling this.
        ToolkitEnvironment::advance(1);
        ui::Screen::mainScreen().displayAll();
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(), cell->convertPointToView(point, nullptr));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TableViewCell> cell;
};

// Covers the plain path for both states without animation, then the fade when the selection is
// animated.
TEST_F(TableViewCellTest, TheSelectedBackgroundViewShowsOnlyWhileSelectedOrHighlighted) {
    EXPECT_EQ(cell->selectedBackgroundView(), nullptr) << "none by default";
    // Made much smaller than the cell on purpose of the check: the sampled point {100, 30} lies
    // outside 10 x 10, so red there also shows that the cell has stretched the view to its bounds.
    auto background = ui::View::create({0, 0, 10, 10});
    background->setBackgroundColor(kRed);
    cell->setSelectedBackgroundView(background);
    // The first subview is the one furthest back, so the content view is drawn over the
    // background.
    EXPECT_EQ(cell->subviews().front(), background) << "behind the content view";
    cell->layoutIfNeeded();
    EXPECT_EQ(background->frame(), cell->bounds()) << "sized to the cell";
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), Color::whiteColor()));

    cell->setSelected(true, false);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), kRed));
    cell->setSelected(false, false);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), Color::whiteColor()));
    cell->setHighlighted(true, false);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), kRed));
    cell->setHighlighted(false, false);

    // Animated, it fades.
    cell->setSelected(true, true);
    // The model value jumps to its end at once, while the presentation value, which is what the
    // screen shows, starts from 0 and catches up.
    EXPECT_EQ(background->alpha(), 1);
    EXPECT_EQ(background->presentationAlpha(), 0);
    // Half way through, the alpha is only required to lie strictly between 0 and 1, so the test
    // does not depend on the timing curve.
    ToolkitEnvironment::advance(TableViewCell::kSelectionFadeDuration / 2);
    EXPECT_GT(background->presentationAlpha(), 0);
    EXPECT_LT(background->presentationAlpha(), 1);
}

TEST_F(TableViewCellTest, WithoutASelectedBackgroundViewTheDefaultGreyShows) {
    cell->setSelected(true, false);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), kDefaultSelected));
    EXPECT_EQ(cell->selectedBackgroundView(), nullptr) << "the default is not the cell's selected background view";
    cell->setSelected(false, false);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), Color::whiteColor()));
}

// The style affects what is drawn and not the state: the cell still reports itself selected. Going
// back to Default brings the red up without another call to setSelected.
TEST_F(TableViewCellTest, SelectionStyleNoneShowsNoSelection) {
    auto background = ui::View::create();
    background->setBackgroundColor(kRed);
    cell->setSelectedBackgroundView(background);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setSelected(true, false);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), Color::whiteColor()));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
    EXPECT_TRUE(test::colorsNear(shownAt({100, 30}), kRed));
}

TEST_F(TableViewCellTest, PrepareForReuseLeavesTheSelectedStateButKeepsTheRest) {
    auto background = ui::View::create();
    cell->setSelectedBackgroundView(background);
    cell->textLabel()->setText("kept");
    cell->setSelected(true, false);
    cell->setHighlighted(true, false);
    // Both states are on at this point, so the call has to clear each of them. The view and the
    // text must survive, because whoever reuses the cell finds them as they were.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedBackgroundView(), background);
    EXPECT_EQ(cell->textLabel()->text(), "kept");
}

// One accessory set-up with the geometry expected in the 375 x 60 cell.
struct AccessoryCase {
    std::string name;
    TableViewCell::AccessoryType type;
    bool view;  // an accessory view of 30 x 10 as well
    Rect accessory;
    // The full width of 375 also tells the test that no accessory is expected; the rectangle is
    // not looked at then.
    double contentWidth;
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const AccessoryCase& c, std::ostream* os) { *os << c.name; }

class AccessoryTest : public TableViewCellTest, public ::testing::WithParamInterface<AccessoryCase> {};

TEST_P(AccessoryTest, TheAccessorySitsAtTheRightEdgeAndTheContentMakesRoom) {
    const AccessoryCase& c = GetParam();
    cell->setAccessoryType(c.type);
    std::shared_ptr<ui::View> accessoryView;
    if (c.view) {
        accessoryView = ui::View::create({0, 0, 30, 10});
        cell->setAccessoryView(accessoryView);
    }
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame(), (Rect{0, 0, c.contentWidth, 60}));
    std::shared_ptr<ui::View> shown;
    // The accessory is recognised as the subview that is not the content view. This works because
    // the test never selects the cell or gives it a background view, which would be a further
    // subview.
    for (const auto& subview : cell->subviews())
        if (subview != cell->contentView()) shown = subview;
    if (c.contentWidth == 375) {
        EXPECT_EQ(shown, nullptr) << "no accessory";
        return;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame(), c.accessory);
    if (c.view) {
        // Compares identity and not just the frame, which matters for ViewOverCheckmark: the type
        // is set there too, but the caller's own view has to be the one on show.
        EXPECT_EQ(shown, accessoryView) << "the view replaces the type's mark";
    }
}

using Accessory = TableViewCell::AccessoryType;
// An accessory ends 15 points from the right edge, is centred vertically, and leaves another 15
// points between itself and the content. For the 14 x 11 check mark: x = 375 - 15 - 14 = 346, y =
// (60 - 11) / 2 = 24.5, content width = 346 - 15 = 331. For the 30 x 10 view: x = 330, y = 25,
// content width 315.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AccessoryTest,
    ::testing::Values(AccessoryCase{"None", Accessory::None, false, {}, 375},
                      AccessoryCase{"Checkmark", Accessory::Checkmark, false, {346, 24.5, 14, 11}, 331},
                      AccessoryCase{"Disclosure", Accessory::DisclosureIndicator, false, {352, 23.5, 8, 13}, 337},
                      AccessoryCase{"View", Accessory::None, true, {330, 25, 30, 10}, 315},
                      AccessoryCase{"ViewOverCheckmark", Accessory::Checkmark, true, {330, 25, 30, 10}, 315}),
    [](const auto& info) { return info.param.name; });

TEST_F(TableViewCellTest, RemovingTheAccessoryViewBringsBackTheTypesMark) {
    cell->setAccessoryType(Accessory::Checkmark);
    cell->setAccessoryView(ui::View::create({0, 0, 30, 10}));
    // Clearing the view must fall back on the type set before it, so the content goes from the
    // view's 315 to the check mark's 331, not to the full 375.
    cell->setAccessoryView(nullptr);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 331);
    cell->setAccessoryType(Accessory::None);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 375);
    EXPECT_EQ(cell->subviews().size(), 1u) << "only the content view is left";
}

// Samples single points inside the marks' boxes, whose origins are the ones AccessoryTest expects.
// The strokes are matched within 0.05 rather than at the default tolerance.
TEST_F(TableViewCellTest, TheMarksAreDrawnInTheirColours) {
    cell->setAccessoryType(Accessory::Checkmark);
    cell->layoutIfNeeded();
    // Inside the check mark's lower stroke, 5 and 9.5 points into its 14 x 11 box.
    EXPECT_TRUE(test::colorsNear(shownAt({346 + 5, 24.5 + 9.5}), Color::systemBlueColor(), 0.05));
    // This point is inside the box but off the strokes, so white here shows that the mark is a
    // drawn shape and not a filled rectangle.
    EXPECT_TRUE(test::colorsNear(shownAt({346 + 12, 24.5 + 9}), Color::whiteColor()));
    cell->setAccessoryType(Accessory::DisclosureIndicator);
    // The new mark has to be laid out before its pixels are sampled, as it is narrower and starts
    // at 352 instead of 346.
    cell->layoutIfNeeded();
    // The chevron's point, 7 and 6.5 points into its 8 x 13 box.
    EXPECT_TRUE(test::colorsNear(shownAt({352 + 7, 23.5 + 6.5}), kSeparator, 0.05));
}

TEST_F(TableViewCellTest, TheTextLabelSpansTheContentInsideItsMargins) {
    auto label = cell->textLabel();
    EXPECT_EQ(label, cell->textLabel()) << "made once";
    EXPECT_EQ(label->superview(), cell->contentView().get());
    cell->layoutIfNeeded();
    // 15 points are left free on both sides, so the width is 375 - 2 * 15 = 345, and the label
    // takes the whole height of the row.
    EXPECT_EQ(label->frame(), (Rect{15, 0, 345, 60}));
}

// How high one line of `font` is, as the text layout measures it.
double lineHeightOf(const ui::Font& font) { return ui::GraphicsContext::sizeOfText("", font, 0, 1).height; }

// One row in the Subtitle style. The content width is the one left by the accessory: 375 without
// one, 337 with the disclosure indicator.
struct SubtitleCase {
    std::string name;
    double rowHeight;
    Accessory accessory;
    double textFontSize;
    double contentWidth;
};

void PrintTo(const SubtitleCase& c, std::ostream* os) { *os << c.name; }

class SubtitleTest : public TableViewCellTest, public ::testing::WithParamInterface<SubtitleCase> {};

TEST_P(SubtitleTest, TheTextLabelSitsAboveTheSmallerGreyDetailAsAPairCentredInsideTheMargins) {
    const SubtitleCase& c = GetParam();
    // A row of its own, next to the fixture's cell at the same origin. They overlap, which does
    // not matter because only frames are compared here.
    auto row = TableViewCell::create({0, 100, 375, c.rowHeight}, TableViewCell::CellStyle::Subtitle);
    window->addSubview(row);
    row->setAccessoryType(c.accessory);
    auto text = row->textLabel(), detail = row->detailTextLabel();
    ASSERT_TRUE(text && detail);
    // Set before the layout, since the label heights and the centring follow from the fonts in use
    // at that time.
    text->setFont(ui::Font::systemFontOfSize(c.textFontSize));
    row->layoutIfNeeded();

    EXPECT_EQ(text->superview(), row->contentView().get());
    EXPECT_EQ(detail->superview(), row->contentView().get());
    const Rect t = text->frame(), d = detail->frame();
    for (const Rect& frame : {t, d}) {
        EXPECT_EQ(frame.minX(), TableViewCell::kMargin) << "left-aligned inside the margin";
        // Measured against the content view and not the cell, so the labels of the disclosure row
        // are 375 - 337 = 38 points narrower.
        EXPECT_EQ(frame.width(), c.contentWidth - 2 * TableViewCell::kMargin) << "to the right margin";
    }
    EXPECT_DOUBLE_EQ(t.height(), lineHeightOf(text->font())) << "one line of its font";
    EXPECT_DOUBLE_EQ(d.height(), lineHeightOf(detail->font()));
    EXPECT_DOUBLE_EQ(t.maxY(), d.minY()) << "the detail right below the text";
    // The space above the text equals the space below the detail, whatever the fonts and the row
    // height are.
    EXPECT_DOUBLE_EQ(t.minY(), c.rowHeight - d.maxY()) << "the pair centred vertically";
    EXPECT_LT(detail->font().pointSize(), text->font().pointSize());
    EXPECT_EQ(detail->textColor().red(), detail->textColor().blue());
    EXPECT_GT(detail->textColor().red(), 0.3) << "grey";
    EXPECT_LT(detail->textColor().red(), 0.7) << "grey";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SubtitleTest,
    ::testing::Values(SubtitleCase{"Plain", 60, Accessory::None, 17, 375},
                      SubtitleCase{"ShortRowBigText", 44, Accessory::None, 24, 375},
                      SubtitleCase{"TallRowWithDisclosure", 90, Accessory::DisclosureIndicator, 17, 337}),
    [](const auto& info) { return info.param.name; });

TEST_F(TableViewCellTest, OnlyTheSubtitleStyleHasADetailLabel) {
    EXPECT_EQ(cell->style(), TableViewCell::CellStyle::Default);
    EXPECT_EQ(cell->detailTextLabel(), nullptr);
    // The style may change on a cell that is already in the window: the detail label appears with
    // Subtitle and goes again with Default. The local pointer keeps the label alive so that its
    // missing superview can be checked.
    cell->setStyle(TableViewCell::CellStyle::Subtitle);
    auto detail = cell->detailTextLabel();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->superview(), cell->contentView().get());
    cell->setStyle(TableViewCell::CellStyle::Default);
    EXPECT_EQ(cell->detailTextLabel(), nullptr);
    EXPECT_EQ(detail->superview(), nullptr) << "taken away with the style";
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->frame(), (Rect{15, 0, 345, 60})) << "back to the default layout";
}

TEST_F(TableViewCellTest, AReusedSubtitleRowKeepsItsLabelsAndLaysThemOutWhenShownAgain) {
    // The fixture's own cell would otherwise stay in the window together with the table.
    cell->removeFromSuperview();
    auto table = ui::TableView::create({0, 0, 375, 400});
    window->addSubview(table);
    auto fixture = test::TableFixture::uniform({5}, 60);
    fixture->attach(*table);
    // Registered before the first layout, when the table asks for its cells, so that the rows come
    // in the Subtitle style and have a detail label.
    table->registerPrototype(test::TableFixture::kReuseIdentifier,
                             [] { return TableViewCell::create({}, TableViewCell::CellStyle::Subtitle); });
    table->layoutIfNeeded();
    // Keyed by cell, because after the reload a cell may serve another row than before. Its two
    // labels must still be the same objects.
    std::map<std::shared_ptr<TableViewCell>, std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<ui::Label>>> labels;
    const auto bigger = ui::Font::systemFontOfSize(20);
    for (const auto& row : table->visibleCells()) {
        labels[row] = {row->textLabel(), row->detailTextLabel()};
        row->detailTextLabel()->setText("kept");
        // Changed behind the cell's back: it lays out again when shown again.
        row->detailTextLabel()->setFont(bigger);
    }
    // Five rows of 60 take 300 of the table's 400 points, so all of them are on show.
    ASSERT_EQ(labels.size(), 5u);

    table->reloadData();
    table->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 5u);
    for (const auto& row : table->visibleCells()) {
        auto found = labels.find(row);
        ASSERT_NE(found, labels.end()) << "reused";
        EXPECT_EQ(row->textLabel(), found->second.first);
        EXPECT_EQ(row->detailTextLabel(), found->second.second);
        EXPECT_EQ(row->detailTextLabel()->text(), "kept");
        // The font was changed on the label alone, so a height that fits the 20-point font shows
        // that the reused cell was laid out afresh.
        EXPECT_DOUBLE_EQ(row->detailTextLabel()->frame().height(), lineHeightOf(bigger));
        EXPECT_DOUBLE_EQ(row->textLabel()->frame().minY(), 60 - row->detailTextLabel()->frame().maxY());
    }
}

TEST_F(TableViewCellTest, TablesDrawSeparatorsUnlessTheirStyleIsNone) {
    cell->removeFromSuperview();
    auto table = ui::TableView::create({0, 0, 375, 400});
    window->addSubview(table);
    auto fixture = test::TableFixture::uniform({5}, 44);
    fixture->attach(*table);
    // Takes points in screen space. The table sits at the window's origin and is not scrolled, so
    // they are also points of its content.
    auto pixelAt = [&](ui::Point p) {
        ToolkitEnvironment::advance(1);
        ui::Screen::mainScreen().displayAll();
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(), p);
    };
    // The last device pixel row of row 0 (scale 2), right of the 15-point inset.
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.75}), kSeparator));
    EXPECT_TRUE(test::colorsNear(pixelAt({5, 43.75}), Color::whiteColor())) << "inset from the left";
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.25}), Color::whiteColor())) << "one pixel high";
    // Switched off while the cells are on show, so the table has to pass the new style on to cells
    // it already has. At scale 2 the line fills 43.5 to 44, with its pixel centre at 43.75.
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.75}), Color::whiteColor()));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showsSeparator());
}

}  // namespace
