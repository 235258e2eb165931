// Scroll frames move the pixels already painted and paint what came into
// view; after every frame the screen shows exactly what a full repaint shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/ScrollView.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "support/Finger.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Point;
using ui::Rect;

std::shared_ptr<ui::View> coloured(const Rect& frame, const Color& color) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

std::shared_ptr<ui::Label> label(const Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    return label;
}

// A table at a fractional place inside a holder, with titled sections, rows
// with check marks, a refresh control and a header that scrolls sideways; an
// opaque bar with a text field over its top, a translucent one over its
// bottom, and a small window above it all.
struct Scene {
    std::shared_ptr<ui::Window> window, above;
    // The holder carries the table but not the bars, so a case can fade it and leave what lies
    // above the table opaque.
    std::shared_ptr<ui::View> holder, topBar, bottomBar;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::ScrollView> header;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<test::TableFixture> fixture;
    std::unique_ptr<test::Finger> finger;

    Scene() {
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color(0.9, 0.95, 1, 1));
        holder = ui::View::create(window->bounds());
        window->addSubview(holder);
        // At scale 2 the left edge falls on pixel 20.5, and at scale 3 on 30.75. The pixels at
        // such an edge mix the table with what is behind it, so they cannot simply be moved along
        // with the rest.
        table = ui::TableView::create({10.25, 30.5, 350, 560.3});
        holder->addSubview(table);
        // 42 rows of 47.3 points give about 1987 points to scroll through. A row is 94.6 pixels
        // high at scale 2, so row edges fall between pixels too.
        fixture = test::TableFixture::uniform({12, 30}, 47.3);
        fixture->sections[0].title = "Friends";
        fixture->sections[1].title = "Everyone";
        fixture->attach(*table);
        table->setRefreshControl(ui::RefreshControl::create());

        // The content is 900 points wide in a view of 350, which leaves 550 points to scroll
        // sideways, independently of the table around it.
        header = ui::ScrollView::create({0, 0, 350, 90});
        header->setBackgroundColor(Color(1, 0.97, 0.9, 1));
        header->setContentSize({900, 90});
        for (int block = 0; block < 9; ++block) {
            // Red rises and blue falls with the block number, so no two tiles look alike and a
            // tile moved to the wrong place shows up as differing pixels.
            auto tile = coloured({block * 100.0 + 8.5, 10.25, 84, 70}, Color(0.1 * block, 0.5, 0.9 - 0.1 * block, 1));
            tile->layer().setCornerRadius(12);
            tile->addSubview(label({8, 20, 70, 30}, "tile " + std::to_string(block)));
            header->addSubview(tile);
        }
        table->setTableHeaderView(header);
        // The layout has to come first, since the loop below goes over the cells that are visible
        // at this moment.
        table->layoutIfNeeded();
        for (const auto& cell : table->visibleCells())
            cell->setAccessoryType(ui::TableViewCell::AccessoryType::Checkmark);

        // Covers the table from y 30.5 to y 64.5. These pixels must stay where they are while the
        // rows beneath them move.
        topBar = coloured({0, 0, 375, 64.5}, Color(0.46, 0.43, 0.81, 1));
        topBar->addSubview(label({120, 20, 140, 30}, "Over the top"));
        field = std::make_shared<ui::TextField>(Rect{10, 20, 100, 30});
        field->setBackgroundColor(Color::whiteColor());
        topBar->addSubview(field);
        window->addSubview(topBar);
        // Spans y 530.3 to 574.3, inside the table, and lets 15 percent of the rows show through.
        // Each scroll therefore changes the pixels under the bar, and they have to be blended
        // anew.
        bottomBar = coloured({0, 530.3, 375, 44}, Color(0.97, 0.97, 0.97, 0.85));
        auto button = coloured({300, 7, 60, 30}, Color(0.18, 0.72, 0.55, 1));
        button->layer().setCornerRadius(8);
        bottomBar->addSubview(button);
        window->addSubview(bottomBar);

        // A window of its own, added after the main one and lying wholly within the table's area.
        // Moved table pixels must not carry parts of it along.
        above = ToolkitEnvironment::makeWindow({190.5, 240.25, 150, 130});
        above->setBackgroundColor(Color::whiteColor());
        auto disc = coloured({20, 20, 80, 80}, Color(0.9, 0.3, 0.3, 1));
        disc->layer().setCornerRadius(40);
        above->addSubview(disc);

        finger = std::make_unique<test::Finger>(window);
    }

    // The point (x, y) of the table's part on show, measured from its
    // top-left corner, in window space.
    Point at(double x, double y) const { return test::inWindow(*table, {x, table->contentOffset().y + y}); }
    // Adds to the offset the table has now, so the steps of a case accumulate. It moves at once,
    // without animation, and sets no limit of its own.
    void scrollBy(double dy) const {
        const Point offset = table->contentOffset();
        table->setContentOffset({offset.x, offset.y + dy});
    }
};

// A frame: a change, then one turn of the run loop. `moves`: the change is
// a scroll by whole points that the screen can move where the offsets lie
// on the device pixel grid, so the frame paints a small part of the table
// only.
struct Frame {
    // Runs before the clock advances and the run loop turns, so several calls in one change end up
    // in the same painted frame.
    std::function<void(Scene&)> change;
    // False asks for correct pixels alone; it sets no bound on how much the frame paints.
    bool moves = false;
};

struct ScrollCase {
    std::string name;
    std::vector<Frame> frames;
};

struct ScrollRepaintCase {
    ScrollCase scroll;
    double scale;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter
// when a test fails.
void PrintTo(const ScrollRepaintCase& c, std::ostream* os) { *os << c.scroll.name << " at scale " << c.scale; }

class ScrollRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<ScrollRepaintCase> {};

// One frame: returns the pixels painted.
long runFrame() {
    // The clock goes first, so that the turn sees the new time and animations take a step. At this
    // pace the 120 settling frames of the test cover two seconds at most.
    ToolkitEnvironment::clock().advance(1.0 / 60);
    return ui::RunLoop::shared().runOnce();
}

TEST_P(ScrollRepaintTest, EveryFrameShowsWhatAFullRepaintShows) {
    const double scale = GetParam().scale;
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    screen.displayAll();
    auto before = screen.snapshot();
    const double tablePixels = scene.table->bounds().width() * scene.table->bounds().height() * scale * scale;

    bool changed = false;
    // A scroll moves pixels only between offsets on the device pixel grid:
    // at a fractional scale some whole-point offsets are not.
    auto onPixelGrid = [scale](double points) { return points * scale == std::round(points * scale); };
    auto checkFrame = [&](const std::string& which, long painted, bool moves) {
        auto partial = screen.snapshot();
        screen.displayAll();
        auto full = screen.snapshot();
        changed = changed || test::differingPixels(*before, *full) != 0;
        EXPECT_EQ(test::differingPixels(*partial, *full), 0)
            << which << ": differs from a full repaint; first at " << test::firstDifference(*partial, *full);
        if (moves) {
            EXPECT_LT(painted, tablePixels * 3 / 4) << which << ": the scroll repainted most of the table";
        }
    };
    const auto& frames = GetParam().scroll.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double offsetBefore = scene.table->contentOffset().y;
        frames[i].change(scene);
        const long painted = runFrame();
        const bool moves =
            frames[i].moves && onPixelGrid(offsetBefore) && onPixelGrid(scene.table->contentOffset().y);
        checkFrame("frame " + std::to_string(i), painted, moves);
    }
    // Then what animates comes to rest, a frame at a time.
    for (int frame = 0; frame < 120 && !ui::RunLoop::shared().isIdle(); ++frame)
        checkFrame("settling frame " + std::to_string(frame), runFrame(), false);
    EXPECT_TRUE(changed) << "the frames must change the screen";
}

// The step is captured by value, because the frame runs long after this call has returned.
Frame scrollBy(double dy, bool moves) {
    return {[dy](Scene& s) { s.scrollBy(dy); }, moves};
}

// Drags the table with moves of `step` points up from (100, 300) in the
// window, one a frame, then lifts. The finger takes the table over at its
// second move.
std::vector<Frame> dragUp(int moves, double step) {
    // dragUp(8, 10) gives ten frames: down at y 300, moves to 290, 280 and so on to 220, and a
    // lift at 220. The first move is not marked as moving, since the table has yet to take the
    // finger over.
    std::vector<Frame> frames{{[](Scene& s) { s.finger->down({100, 300}); }}};
    for (int i = 1; i <= moves; ++i)
        frames.push_back({[i, step](Scene& s) { s.finger->move({100, 300 - i * step}); }, i > 1});
    frames.push_back({[moves, step](Scene& s) { s.finger->up({100, 300 - moves * step}); }});
    return frames;
}

// Joins the parts in the order given, so a case can scroll to a starting place before a drag
// begins.
std::vector<Frame> concat(std::vector<std::vector<Frame>> parts) {
    std::vector<Frame> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A refresh control whose spinner follows the pull: the finger pulls the
// content down in steps of 6 points (3 of the content) past the pull that
// refreshes and lets go; the spinner turns for a second, then refreshing ends.
std::vector<Frame> pullTheSpinnerOut() {
    std::vector<Frame> frames{{[](Scene& s) {
        s.table->refreshControl()->setShowsPullProgress(true);
        s.finger->down(s.at(100, 100));
    }}};
    const int moves = 36;
    for (int i = 1; i <= moves; ++i) frames.push_back({[i](Scene& s) { s.finger->move(s.at(100, 100 + i * 6)); }});
    frames.push_back({[](Scene& s) {
        s.finger->up(s.at(100, 100 + moves * 6));
        EXPECT_TRUE(s.table->refreshControl()->isRefreshing());
    }});
    for (int i = 0; i < 60; ++i) frames.push_back({[](Scene&) {}});
    frames.push_back({[](Scene& s) { s.table->refreshControl()->endRefreshing(); }});
    return frames;
}

std::vector<ScrollCase> cases() {
    const bool kMoves = true;
    return {
        {"WholePointSteps", {scrollBy(10, kMoves), scrollBy(23, kMoves), scrollBy(-31, kMoves), scrollBy(200, false),
                             scrollBy(-5, kMoves), scrollBy(0.5, false)}},
        {"FractionalSteps",
         {scrollBy(0.37, false), scrollBy(0.5, false), scrollBy(1.0 / 3, false), scrollBy(2.0 / 3, false),
          scrollBy(10.13, false), scrollBy(12, false)}},
        {"WheelSteps",
         {{[](Scene& s) { s.window->sendScrollWheel(s.at(100, 200), {0, 30}); }, kMoves},
          {[](Scene& s) { s.window->sendScrollWheel(s.at(100, 200), {0, 17.5}); }},
          {[](Scene& s) { s.window->sendScrollWheel(s.at(100, 200), {0, -12}); }}}},
        // Moves of whole points past the capture; lifting inside the limits
        // leaves the content where it is.
        {"DragByWholePoints", concat({{scrollBy(300, false)}, dragUp(8, 10)})},
        {"DragPastTheTopAndBounce",
         {{[](Scene& s) { s.finger->down(s.at(100, 100)); }},
          {[](Scene& s) { s.finger->move(s.at(100, 130)); }},
          {[](Scene& s) { s.finger->move({100, 100 + s.table->frame().minY() + 60}); }, kMoves},
          {[](Scene& s) { s.finger->move({100, 100 + s.table->frame().minY() + 100}); }, kMoves},
          {[](Scene& s) { s.finger->up({100, 100 + s.table->frame().minY() + 100}); }}}},
        {"PullTheSpinnerOutRefreshAndEnd", pullTheSpinnerOut()},
        {"DragPastTheEndAndBounce",
         {{[](Scene& s) { s.table->setContentOffset(s.table->maximumContentOffset()); }},
          {[](Scene& s) { s.finger->down(s.at(100, 400)); }},
          {[](Scene& s) { s.finger->move(s.at(100, 360)); }},
          {[](Scene& s) { s.finger->move(s.at(100, 340)); }},
          {[](Scene& s) { s.finger->up(s.at(100, 340)); }}}},
        {"AnimatedScrollToARow",
         {{[](Scene& s) { s.table->scrollToRowAtIndexPath({1, 20}, ui::TableView::ScrollPosition::Middle, true); }}}},
        {"RowsChangeInScrollFrames",
         {{[](Scene& s) {
               // Farther than a row, so the old text moves clear of the row's
               // damage, to where nothing above the table lies.
               s.table->cellForRowAtIndexPath({0, 6})->textLabel()->setText("changed before the scroll");
               s.scrollBy(60);
           },
           kMoves},
          {[](Scene& s) {
               s.scrollBy(60);
               s.table->cellForRowAtIndexPath({0, 5})->textLabel()->setText("changed after the scroll");
           },
           kMoves},
          {[](Scene& s) {
               s.fixture->sections[0].title = "Renamed";
               s.table->reloadData();
               s.scrollBy(30);
           }},
          {[](Scene& s) {
               s.scrollBy(10);
               s.fixture->sections[0].rowHeights.insert(s.fixture->sections[0].rowHeights.begin() + 8, 2, 47.3);
               s.table->insertRowsAtIndexPaths({{0, 8}, {0, 9}}, ui::TableView::RowAnimation::Automatic);
           }},
          scrollBy(40, false), scrollBy(40, false)}},
        {"RowsReusedOverALongWay", {scrollBy(400, false), scrollBy(400, false), scrollBy(-300, false),
                                     scrollBy(500, false), scrollBy(-1000, false)}},
        {"BarsAndWindowChangeWhileScrolling",
         {{[](Scene& s) {
               s.topBar->setFrame({0, 0, 375, 90.5});
               s.scrollBy(20);
           }},
          {[](Scene& s) {
               s.scrollBy(20);
               s.bottomBar->setHidden(true);
           }},
          {[](Scene& s) {
               s.above->setFrame({100, 300.5, 150, 130});
               s.scrollBy(-20);
           }},
          {[](Scene& s) {
               s.bottomBar->setHidden(false);
               ui::View::animateWithDuration(0.2, [&] { s.topBar->setAlpha(0.5); });
               s.scrollBy(30);
           }},
          scrollBy(10, false),
          {[](Scene& s) {
               ui::Screen::mainScreen().removeWindow(s.above.get());
               s.scrollBy(10);
           }}}},
        {"NestedScrollViews",
         {{[](Scene& s) { s.header->setContentOffset({15, 0}); }},
          {[](Scene& s) {
               s.header->setContentOffset({40, 0});
               s.scrollBy(20);
           }},
          {[](Scene& s) { s.header->setContentOffset({100, 0}, true); }},
          scrollBy(-20, false), scrollBy(10, false)}},
        {"AlphaAndHiddenWhileScrolling",
         {{[](Scene& s) {
               s.holder->setAlpha(0.8);
               s.scrollBy(20);
           }},
          scrollBy(20, false),
          {[](Scene& s) {
               s.holder->setAlpha(1);
               s.scrollBy(20);
           }},
          {[](Scene& s) {
               s.table->setHidden(true);
               s.scrollBy(20);
           }},
          scrollBy(20, false),
          {[](Scene& s) {
               s.table->setHidden(false);
               s.scrollBy(20);
           }},
          scrollBy(20, kMoves)}},
        {"KeyboardOverTheTable",
         {{[](Scene& s) {
               s.field->becomeFirstResponder();
               EXPECT_TRUE(ui::Keyboard::shared().isVisible());
           }},
          scrollBy(20, false),
          scrollBy(-33, false),
          {[](Scene& s) {
               ui::Screen::mainScreen().resize({375, 620});
               s.scrollBy(15);
           }},
          {[](Scene& s) {
               s.field->resignFirstResponder();
               s.scrollBy(10);
           }},
          scrollBy(10, kMoves)}},
        {"ScreenResizesWhileScrolling",
         {{[](Scene& s) {
               ui::Screen::mainScreen().resize({375, 600});
               s.scrollBy(20);
           }},
          scrollBy(20, false),
          {[](Scene& s) {
               s.scrollBy(20);
               ui::Screen::mainScreen().resize(ToolkitEnvironment::kScreenSize);
           }}}},
    };
}

std::vector<ScrollRepaintCase> atWindowScales() {
    std::vector<ScrollRepaintCase> all;
    for (double scale : test::windowScales())
        for (const auto& scroll : cases()) all.push_back({scroll, scale});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Scrolls, ScrollRepaintTest, ::testing::ValuesIn(atWindowScales()),
                         [](const ::testing::TestParamInfo<ScrollRepaintCase>& info) {
                             return info.param.scroll.name + "_Scale" + test::scaleName(info.param.scale);
                         });

// A whole-pixel scroll step of a table with nothing above it paints the strip
// that came into view and the pixels its fractional edges cover in part,
// nothing more; the moved pixels are reported with the painted ones, and
// after all the steps the screen is what a full repaint gives.
struct StripCase {
    double scale;
    // A negative step scrolls back towards the top. Divided by the scale it becomes points: 30
    // pixels at scale 3 are 10 points.
    int step;  // device pixels
};

class ScrollStripTest : public test::ToolkitTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(ScrollStripTest, AWholePixelStepPaintsTheStripThatCameIntoView) {
    const auto [scale, step] = GetParam();
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    auto window = ToolkitEnvironment::makeScreenWindow();
    window->setBackgroundColor(Color(0.9, 0.95, 1, 1));
    auto table = ui::TableView::create({10.25, 30.5, 350, 560.3});
    window->addSubview(table);
    auto fixture = test::TableFixture::uniform({40}, 47.3);
    fixture->attach(*table);
    // Offset 100 is pixel 200 or 300, so the first step already starts on the pixel grid.
    table->setContentOffset({0, 100});
    screen.displayAll();
    // Clears the record of the full paint. Left in place, its rectangles would cover the screen
    // and the check in frame 0 could not fail.
    screen.takeRepaintedPixels();
    auto first = screen.snapshot();

    // The table's pixels, those it covers in part included.
    const double left = std::floor(10.25 * scale), right = std::ceil(360.25 * scale);
    const double top = std::floor(30.5 * scale), bottom = std::ceil(590.8 * scale);
    // At scale 2 the table covers pixels 20 to 721 across and 61 to 1182 down. A step of 20 then
    // needs 701 x 20 = 14020 pixels, and the edges allow 2 x 701 + 2 x 1121 = 3644 more.
    const double strip = (right - left) * std::abs(step);
    const double edges = 2 * (right - left) + 2 * (bottom - top);
    for (int frame = 0; frame < 6; ++frame) {
        auto before = screen.snapshot();
        // Offsets made afresh, not summed, lie on the pixel grid.
        table->setContentOffset({0, 100 + (frame + 1) * step / scale});
        const long painted = runFrame();
        EXPECT_GE(painted, strip) << "frame " << frame;
        EXPECT_LE(painted, strip + edges) << "frame " << frame << ": more than the strip and the edges";
        // Every pixel that changed lies in what the window backend uploads.
        const auto rects = screen.takeRepaintedPixels();
        // A scroll that reports no rectangle would leave the window backend with nothing to
        // upload, and the rest of the loop would have nothing to test against.
        ASSERT_FALSE(rects.empty()) << "frame " << frame;
        auto after = screen.snapshot();
        long outside = 0;
        for (int y = 0; y < after->pixelHeight(); ++y)
            for (int x = 0; x < after->pixelWidth(); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * after->pixelWidth() + x;
                // The rectangles are half open: the pixel at x + width belongs to the next one.
                const bool in = std::any_of(rects.begin(), rects.end(), [&](const auto& r) {
                    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                });
                if (!in && after->pixels()[i] != before->pixels()[i]) ++outside;
            }
        EXPECT_EQ(outside, 0) << "frame " << frame << ": changed pixels outside the reported rectangles";
    }
    // In contrast to the test above, no full repaint comes between the steps, so an error made in
    // any of the six frames can add up and show here.
    auto partial = screen.snapshot();
    screen.displayAll();
    auto full = screen.snapshot();
    EXPECT_GT(test::differingPixels(*first, *full), 0);
    EXPECT_EQ(test::differingPixels(*partial, *full), 0)
        << "after the steps the screen differs from a full repaint; first at "
        << test::firstDifference(*partial, *full);
}

// Steps of one pixel test the thinnest strip, negative ones the strip at the top. The last case
// asks for offset 100 - 6 x 20 = -20, beyond the top of the content. Names use the index, since a
// minus sign is not allowed in them.
INSTANTIATE_TEST_SUITE_P(Steps, ScrollStripTest,
                         ::testing::Values(StripCase{2, 20}, StripCase{3, 30}, StripCase{2, 1}, StripCase{3, 1},
                                           StripCase{2, -14}, StripCase{3, -60}),
                         [](const ::testing::TestParamInfo<StripCase>& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param.scale)) + "Step" +
                                    std::to_string(info.index);
                         });

}  // namespace
