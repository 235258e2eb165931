// The segmented control and the switch repaint only their damage, and every
// frame of their animations equals a full repaint.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/Window.h"
#include "support/RepaintCase.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;

// Both controls at fractional places over a coloured background.
struct Scene {
    std::shared_ptr<ui::Window> window = ToolkitEnvironment::makeScreenWindow();
    // The origin and width are fractional on purpose of the test: the control runs from x 20.3 to
    // 270.8, so its edges fall between whole points.
    std::shared_ptr<ui::SegmentedControl> segments = ui::SegmentedControl::create({20.3, 100.6, 250.5, 29});
    std::shared_ptr<ui::Switch> toggle = ui::Switch::create({200.7, 300.2, 51, 31});

    Scene() {
        window->setBackgroundColor(Color(0.95, 0.93, 0.85, 1));
        // Inserting at the current count appends, so the titles get the indexes 0, 1 and 2 in this
        // order.
        for (const char* title : {"Friends", "Public", "Nearby"})
            segments->insertSegmentWithTitle(title, segments->numberOfSegments(), false);
        segments->setSelectedSegmentIndex(0);
        window->addSubview(segments);
        window->addSubview(toggle);
    }
};

using Change = test::SceneChange<Scene>;
using RepaintCase = test::RepaintCase<Scene>;

class ControlRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(ControlRepaintTest, EveryFrameOfTheChangeEqualsAFullRepaint) {
    // The scale has to be set before the scene is built, because Scene makes its window for the
    // screen as it is constructed.
    ToolkitEnvironment::configureScreen(ToolkitEnvironment::kScreenSize, GetParam().scale);
    ui::Screen& screen = ui::Screen::mainScreen();
    Scene scene;
    // Whatever the set-up started must finish first, or its frames would mix with those of the
    // change under test.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    screen.displayAll();
    ASSERT_EQ(screen.displayIfNeeded(), 0) << "nothing is left to repaint after a full repaint";
    // The picture the change starts from, taken once nothing is left to repaint.
    auto before = screen.snapshot();

    GetParam().change.apply(scene);
    EXPECT_TRUE(test::everyFrameRepaintsExactly(*before));
}

// Each change gets a newly built scene with segment 0 selected and the switch as created. Some
// animate and some take effect at once.
std::vector<Change> changes() {
    return {
        {"TapSwitch", [](Scene& s) { ToolkitEnvironment::tap(*s.toggle); }},
        {"TurnSwitchOnAtOnce", [](Scene& s) { s.toggle->setOn(true, false); }},
        {"TapSegment",
         [](Scene& s) {
             // Index 2 is "Nearby". The rectangle is in the control's own coordinates, and
             // converting to a null view gives the window coordinates a tap needs.
             const ui::Rect third = s.segments->rectForSegmentAtIndex(2);
             ToolkitEnvironment::tap(s.segments->convertPointToView(third.center(), nullptr));
         }},
        {"InsertSegmentAnimated", [](Scene& s) { s.segments->insertSegmentWithTitle("All", 1, true); }},
        {"RetitleSegment", [](Scene& s) { s.segments->setTitle("Everyone", 1); }},
        {"TintChange", [](Scene& s) { s.window->setTintColor(Color(0.8, 0.1, 0.3, 1)); }},
    };
}

// Runs every change at each of the window scales, as damage is rounded to different pixels at each
// one.
INSTANTIATE_TEST_SUITE_P(Changes, ControlRepaintTest, ::testing::ValuesIn(test::atWindowScales(changes())),
                         test::repaintCaseName<Scene>);

}  // namespace
