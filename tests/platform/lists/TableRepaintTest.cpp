// Scrolling, bouncing and changing rows repaint only damage, and the damage
// repainted gives the very pixels a full repaint gives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/Finger.h"
#include "support/RepaintCase.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::IndexPath;
using ui::Point;

// A table at a fractional place with titled sections, rows that show text,
// accessories and a selection colour, a refresh control and a banner above it.
struct Scene {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<test::TableFixture> fixture;
    std::unique_ptr<test::Finger> finger;

    Scene() {
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color(0.9, 0.95, 1, 1));
        // The banner ends at 60.5, just where the table begins, so at scale 1 the two share a
        // pixel row that each covers by half.
        auto banner = ui::View::create({0, 0, 375, 60.5});
        banner->setBackgroundColor(Color(0.46, 0.43, 0.81, 1));
        window->addSubview(banner);
        // The table runs from 10.25 to 360.25 across and from 60.5 to 600.8 down, so at scale 1
        // all four of its edges cut through pixels.
        table = ui::TableView::create({10.25, 60.5, 350, 540.3});
        window->addSubview(table);
        fixture = test::TableFixture::uniform({12, 30}, 47.3);
        fixture->sections[0].title = "Friends";
        fixture->sections[1].title = "Everyone";
        fixture->attach(*table);
        table->setRefreshControl(ui::RefreshControl::create());
        // Laying out first gives the loop the cells on show at this offset to decorate.
        table->layoutIfNeeded();
        for (const auto& cell : table->visibleCells()) {
            cell->setAccessoryType(ui::TableViewCell::AccessoryType::Checkmark);
            auto background = ui::View::create();
            background->setBackgroundColor(Color(1, 0.8, 0.3, 1));
            cell->setSelectedBackgroundView(background);
        }
        finger = std::make_unique<test::Finger>(window);
    }

    // Adding the offset cancels the scroll: with the table scrolled to 80, at(100, 100) names
    // content y 180, which shows 100 points below the table's top edge. The offset is read at the
    // call, so both ends of a drag are worked out before the finger moves anything.
    Point at(double x, double y) const { return test::inWindow(*table, {x, table->contentOffset().y + y}); }
};

using Change = test::SceneChange<Scene>;
using RepaintCase = test::RepaintCase<Scene>;

class TableRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<RepaintCase> {};

// Takes three snapshots: before the change, after the damage alone was repainted, and after a full
// repaint. The last two must be equal; the first must differ from the last, or a change that did
// nothing would pass.
TEST_P(TableRepaintTest, DamagedRegionRepaintEqualsFullRepaint) {
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, GetParam().scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    screen.displayAll();
    // With no damage left over from building the scene, whatever is painted from here on comes
    // from the change.
    ASSERT_EQ(screen.displayIfNeeded(), 0);
    auto before = screen.snapshot();

    // Changes may turn the run loop, which repaints the damage as it goes.
    GetParam().change.apply(scene);
    // Paints what the change left damaged since the last turn of the run loop. The snapshot has to
    // follow at once, because displayAll() paints over any stale pixel.
    screen.displayIfNeeded();
    auto partial = screen.snapshot();
    screen.displayAll();
    auto full = screen.snapshot();

    EXPECT_GT(test::differingPixels(*before, *full), 0) << "the change must show on screen";
    EXPECT_EQ(test::differingPixels(*partial, *full), 0)
        << "partial repaint differs from a full repaint; first at " << test::firstDifference(*partial, *full);
}

void advance(double seconds) { ToolkitEnvironment::advance(seconds); }

std::vector<Change> changes() {
    return {
        {"DragByAFraction", [](Scene& s) { s.finger->drag(s.at(100, 300), s.at(100, 176.6)); }},
        {"DragHeldPastTheTop", [](Scene& s) { s.finger->dragAndHold(s.at(100, 100), s.at(100, 187.3)); }},
        {"MidBounce",
         [](Scene& s) {
             // Lets go 130 points below the start and stops the clock a tenth of a second later,
             // so the snapshots catch the content on its way back.
             s.finger->drag(s.at(100, 100), s.at(100, 230));
             advance(0.1);
         }},
        {"RowChangesMidBounce",
         [](Scene& s) {
             s.finger->drag(s.at(100, 100), s.at(100, 300));
             advance(0.1);
             s.table->cellForRowAtIndexPath({0, 1})->textLabel()->setText("changed while bouncing");
         }},
        {"RefreshSpinnerShowing",
         [](Scene& s) {
             // The pull is as long as the table itself says a refresh needs, so the case holds if
             // that distance changes.
             s.finger->drag(s.at(100, 100), s.at(100, 100 + s.table->pullDistanceToRefresh()));
             advance(0.13);
         }},
        {"TapARow", [](Scene& s) { s.finger->tap(s.at(100, 130)); }},
        {"RowFadingOut",
         [](Scene& s) {
             // The selection is painted before the fade starts, so the fade has to repaint a row
             // that already shows its selection colour.
             s.table->selectRowAtIndexPath({0, 2}, false, ui::TableView::ScrollPosition::None);
             ui::Screen::mainScreen().displayIfNeeded();
             s.table->deselectRowAtIndexPath({0, 2}, true);
             advance(0.1);
         }},
        {"RowsInsertedMidSlide",
         [](Scene& s) {
             // The fixture gets its two rows, going from 12 to 14 in the section, before the table
             // is told of them, so that the data already agrees with the insertion.
             s.fixture->sections[0].rowHeights.insert(s.fixture->sections[0].rowHeights.begin(), 2, 47.3);
             s.table->insertRowsAtIndexPaths({{0, 0}, {0, 1}}, ui::TableView::RowAnimation::Automatic);
             advance(0.12);
         }},
        {"ReloadWithFewerRows",
         [](Scene& s) {
             // The rows drop from 42 to 13 in all, so rows that were on show or below may have
             // nothing to replace them.
             s.fixture->sections[1].rowHeights.resize(1);
             s.fixture->sections[0].title = "Renamed";
             s.table->reloadData();
         }},
        {"Wheel", [](Scene& s) { s.window->sendScrollWheel(s.at(100, 100), {0, 91.7}); }},
        {"ScrollToARowAnimated",
         [](Scene& s) {
             s.table->scrollToRowAtIndexPath({1, 20}, ui::TableView::ScrollPosition::Middle, true);
             advance(0.15);
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Changes, TableRepaintTest, ::testing::ValuesIn(test::atWindowScales(changes())),
                         test::repaintCaseName<Scene>);

// A scroll alone damages nothing: the window hears that the table's content
// moved, so the screen can move its pixels.
TEST_F(TableRepaintTest, ScrollingRecordsAMoveOfTheTableAndDamagesNothing) {
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    screen.displayAll();
    // Both offsets are set with no frame between them, so they must merge into one record that
    // still starts from the offset last painted, {0, 0} and not {0, 80}.
    scene.table->setContentOffset({0, 80});
    scene.table->setContentOffset({0, 95});
    EXPECT_TRUE(scene.window->takeDamage().empty());
    auto scrolls = scene.window->takeContentScrolls();
    ASSERT_EQ(scrolls.size(), 1u) << "one record for the table";
    EXPECT_EQ(scrolls[0].view.lock(), scene.table);
    EXPECT_EQ(scrolls[0].originBefore, (Point{0, 0})) << "where the screen shows the content";
    // The table is a direct subview of the window and nothing clips it, so its visible area is its
    // whole frame.
    EXPECT_EQ(scrolls[0].visibleBefore, scene.table->frame()) << "the table's visible area";
    EXPECT_FALSE(scrolls[0].repaints);
}

}  // namespace
