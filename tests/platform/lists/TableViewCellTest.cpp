// Rows on their own and in a table: selection backgrounds, accessories and
// separators, checked by geometry and by pixels.
#include <memory>
#include <string>

#include <gtest/gtest.h>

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

const Color kRed(1, 0, 0, 1);
const Color kSeparator(0.78, 0.78, 0.8, 1);
const Color kDefaultSelected(0.85, 0.85, 0.85, 1);

class TableViewCellTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        cell = TableViewCell::create({0, 100, 375, 60});
        window->addSubview(cell);
    }

    // The colour on screen at a point of the cell.
    Color shownAt(ui::Point point) {
        ToolkitEnvironment::advance(1);
        ui::Screen::mainScreen().displayAll();
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(), cell->convertPointToView(point, nullptr));
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TableViewCell> cell;
};

TEST_F(TableViewCellTest, TheSelectedBackgroundViewShowsOnlyWhileSelectedOrHighlighted) {
    EXPECT_EQ(cell->selectedBackgroundView(), nullptr) << "none by default";
    auto background = ui::View::create({0, 0, 10, 10});
    background->setBackgroundColor(kRed);
    cell->setSelectedBackgroundView(background);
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
    EXPECT_EQ(background->alpha(), 1);
    EXPECT_EQ(background->presentationAlpha(), 0);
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
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedBackgroundView(), background);
    EXPECT_EQ(cell->textLabel()->text(), "kept");
}

struct AccessoryCase {
    std::string name;
    TableViewCell::AccessoryType type;
    bool view;  // an accessory view of 30 x 10 as well
    Rect accessory;
    double contentWidth;
};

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
    for (const auto& subview : cell->subviews())
        if (subview != cell->contentView()) shown = subview;
    if (c.contentWidth == 375) {
        EXPECT_EQ(shown, nullptr) << "no accessory";
        return;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame(), c.accessory);
    if (c.view) {
        EXPECT_EQ(shown, accessoryView) << "the view replaces the type's mark";
    }
}

using Accessory = TableViewCell::AccessoryType;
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
    cell->setAccessoryView(nullptr);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 331);
    cell->setAccessoryType(Accessory::None);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 375);
    EXPECT_EQ(cell->subviews().size(), 1u) << "only the content view is left";
}

TEST_F(TableViewCellTest, TheMarksAreDrawnInTheirColours) {
    cell->setAccessoryType(Accessory::Checkmark);
    cell->layoutIfNeeded();
    // Inside the check mark's lower stroke, 5 and 9.5 points into its 14 x 11 box.
    EXPECT_TRUE(test::colorsNear(shownAt({346 + 5, 24.5 + 9.5}), Color::systemBlueColor(), 0.05));
    EXPECT_TRUE(test::colorsNear(shownAt({346 + 12, 24.5 + 9}), Color::whiteColor()));
    cell->setAccessoryType(Accessory::DisclosureIndicator);
    cell->layoutIfNeeded();
    // The chevron's point, 7 and 6.5 points into its 8 x 13 box.
    EXPECT_TRUE(test::colorsNear(shownAt({352 + 7, 23.5 + 6.5}), kSeparator, 0.05));
}

TEST_F(TableViewCellTest, TheTextLabelSpansTheContentInsideItsMargins) {
    auto label = cell->textLabel();
    EXPECT_EQ(label, cell->textLabel()) << "made once";
    EXPECT_EQ(label->superview(), cell->contentView().get());
    cell->layoutIfNeeded();
    EXPECT_EQ(label->frame(), (Rect{15, 0, 345, 60}));
}

TEST_F(TableViewCellTest, TablesDrawSeparatorsUnlessTheirStyleIsNone) {
    cell->removeFromSuperview();
    auto table = ui::TableView::create({0, 0, 375, 400});
    window->addSubview(table);
    auto fixture = test::TableFixture::uniform({5}, 44);
    fixture->attach(*table);
    auto pixelAt = [&](ui::Point p) {
        ToolkitEnvironment::advance(1);
        ui::Screen::mainScreen().displayAll();
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(), p);
    };
    // The last device pixel row of row 0 (scale 2), right of the 15-point inset.
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.75}), kSeparator));
    EXPECT_TRUE(test::colorsNear(pixelAt({5, 43.75}), Color::whiteColor())) << "inset from the left";
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.25}), Color::whiteColor())) << "one pixel high";
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    EXPECT_TRUE(test::colorsNear(pixelAt({200, 43.75}), Color::whiteColor()));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showsSeparator());
}

}  // namespace
