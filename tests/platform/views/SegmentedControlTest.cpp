/*
 * Builds a three-segment control in a white screen window and drives it by taps, raw touches and
 * calls from code, checking titles, selection, reported changes, the described fields and the
 * pixels drawn. The fixture makes a fresh control for each test and counts its ValueChanged events
 * in `changes`, so a test can tell a selection made by touch, which reports, from one made by
 * code, which does not. Touches and pixel samples use screen points, while segment rectangles are
 * in the control's own space, so positions are converted before use. The drawing test must
 * redisplay the screen before each snapshot, or it would read the old picture.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/graphics/Image.h"
#include "platform/views/Control.h"
#include "platform/views/Screen.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::colorsNear;
using test::ToolkitEnvironment;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::SegmentedControl;

class SegmentedControlTest : public test::ToolkitTest {
public:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        control = SegmentedControl::create(kFrame);
        for (const char* title : {"Friends", "Public", "Nearby"})
            control->insertSegmentWithTitle(title, control->numberOfSegments(), false);
        control->addAction([this](const auto&) { ++changes; }, ui::ControlEvent::ValueChanged);
        window->addSubview(control);
    }

    // The middle of `segment` in screen points.
    Point middleOf(std::int64_t segment) const {
        // With the control at (20, 100), segment 1 has its centre at (150, 15) in the control's
        // space, so this gives (170, 115).
        return control->convertPointToView(control->rectForSegmentAtIndex(segment).center(), nullptr);
    }

    // Segments 100 points wide.
    const Rect kFrame{20, 100, 300, 30};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SegmentedControl> control;
    int changes = 0;
};

TEST_F(SegmentedControlTest, SegmentsKeepTheirTitlesInOrder) {
    // Index 0 pushes the other titles one along, and 99, past the end, appends. Index 2 is then
    // "Public", which becomes "Everyone", while index 6 names no segment of the five and changes
    // nothing.
    control->insertSegmentWithTitle("First", 0, false);
    control->insertSegmentWithTitle("Last", 99, false);
    control->setTitle("Everyone", 2);
    control->setTitle("Ignored", 6);
    ASSERT_EQ(control->numberOfSegments(), 5);
    std::vector<std::string> titles;
    for (std::int64_t i = 0; i < control->numberOfSegments(); ++i) titles.push_back(*control->titleForSegmentAtIndex(i));
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "Friends", "Everyone", "Nearby", "Last"}));
    EXPECT_EQ(control->titleForSegmentAtIndex(5), std::nullopt);
    EXPECT_EQ(control->titleForSegmentAtIndex(-1), std::nullopt);
    // 300 points over five segments is 60 each. The rectangle is in the control's space, so the
    // frame's origin (20, 100) does not show in it.
    EXPECT_EQ(control->rectForSegmentAtIndex(1), (Rect{60, 0, 60, 30})) << "equal widths";
}

// A step of the selection's story: what is done, then what it shows.
struct SelectionStep {
    std::string what;
    std::function<void(SegmentedControlTest&)> act;
    std::int64_t selected;
    // The running total since the test began, not the events of this step alone; a silent step
    // repeats the number before it.
    int changes;
};

TEST_F(SegmentedControlTest, TapsSelectAndReportOnlyChanges) {
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::kNoSegment) << "none selected at first";
    // The steps share one control, so each starts from the state the last one left and their order
    // matters. The edge tap lands at x 319, one point inside the frame's end at 320. In the last
    // step the index goes from 0 to 1 because the selected segment itself moved along, and that is
    // not reported as a change.
    const std::vector<SelectionStep> steps{
        {"tap the second segment", [](auto& t) { ToolkitEnvironment::tap(t.middleOf(1)); }, 1, 1},
        {"tap it again", [](auto& t) { ToolkitEnvironment::tap(t.middleOf(1)); }, 1, 1},
        {"tap near the third's right edge", [](auto& t) { ToolkitEnvironment::tap({t.kFrame.maxX() - 1, 115}); }, 2, 2},
        {"select the first from code", [](auto& t) { t.control->setSelectedSegmentIndex(0); }, 0, 2},
        {"tap the first, already selected", [](auto& t) { ToolkitEnvironment::tap(t.middleOf(0)); }, 0, 2},
        {"select an index past the end", [](auto& t) { t.control->setSelectedSegmentIndex(3); }, 0, 2},
        {"select none from code", [](auto& t) { t.control->setSelectedSegmentIndex(-1); }, -1, 2},
        {"tap the first", [](auto& t) { ToolkitEnvironment::tap(t.middleOf(0)); }, 0, 3},
        {"insert a segment before it", [](auto& t) { t.control->insertSegmentWithTitle("All", 0, false); }, 1, 3},
    };
    for (const auto& step : steps) {
        step.act(*this);
        EXPECT_EQ(control->selectedSegmentIndex(), step.selected) << step.what;
        EXPECT_EQ(changes, step.changes) << step.what;
    }
}

TEST_F(SegmentedControlTest, ATouchLiftedOutsideSelectsNothing) {
    window->sendTouch(ui::TouchPhase::Began, middleOf(0), 0);
    // Still within segment 0 across (x 20 to 120), but far below the control's bottom at y 130, so
    // it is the height alone that takes the touch outside.
    window->sendTouch(ui::TouchPhase::Moved, {100, 300}, 1);
    window->sendTouch(ui::TouchPhase::Ended, {100, 300}, 2);
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(changes, 0);
}

TEST_F(SegmentedControlTest, TheDumpListsTitlesAndTheSelection) {
    control->setSelectedSegmentIndex(2);
    nlohmann::ordered_json fields;
    control->describe(fields);
    EXPECT_EQ(fields["class"], "SegmentedControl");
    EXPECT_EQ(fields["segments"], nlohmann::ordered_json::array({"Friends", "Public", "Nearby"}));
    EXPECT_EQ(fields["selectedSegment"], 2);
}

TEST_F(SegmentedControlTest, TheSelectedSegmentIsFilledWithTheTintAndTitledInWhite) {
    const Color tint(0.8, 0.1, 0.3, 1);
    // The tint is set on the window and not on the control, so the test also covers the control
    // taking it from above.
    window->setTintColor(tint);
    control->setSelectedSegmentIndex(1);
    ui::Screen::mainScreen().displayAll();
    auto shot = ui::Screen::mainScreen().snapshot();

    // Counts the pixels of segment `segment`'s inside (away from the lines) near `color`.
    auto countNear = [&](std::int64_t segment, const Color& color) {
        // The inset cuts a segment of 100 by 30 points to 94 by 24, which keeps the outline and
        // the hairlines out of the count.
        const Rect inside = control->convertRectToView(control->rectForSegmentAtIndex(segment), nullptr).insetBy(3, 3);
        int count = 0;
        for (double y = inside.minY(); y < inside.maxY(); y += 0.5)
            for (double x = inside.minX(); x < inside.maxX(); x += 0.5)
                count += test::nearColor(test::colorAtPoint(*shot, {x, y}), color, 0.05);
        return count;
    };
    // The samples countNear takes at half-point steps: 188 across by 48 down, 9024 in all. A fill
    // need only pass half of that, since the title covers some of it.
    const int area = 2 * 94 * 2 * 24;
    EXPECT_GT(countNear(1, tint), area / 2) << "the selected segment is filled with the tint";
    EXPECT_GT(countNear(1, Color::whiteColor()), 20) << "its title is white";
    EXPECT_GT(countNear(0, Color::whiteColor()), area / 2) << "the others are not filled";
    EXPECT_GT(countNear(0, tint), 20) << "their titles are in the tint";

    // The outline and the hairline between the two unselected segments ("Nearby" is the third).
    control->setSelectedSegmentIndex(2);
    ui::Screen::mainScreen().displayIfNeeded();
    shot = ui::Screen::mainScreen().snapshot();
    // A quarter point below the frame's top at y 100. The next sample is a quarter point right of
    // the boundary at x 20 + 100 = 120, and the one at x 125 must be white again, which shows the
    // line is thin.
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*shot, {170, 100.25}), tint)) << "top edge of the outline";
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*shot, {120.25, 103}), tint)) << "hairline between segments 0 and 1";
    EXPECT_TRUE(colorsNear(test::colorAtPoint(*shot, {125, 103}), Color::whiteColor()));
}

}  // namespace
