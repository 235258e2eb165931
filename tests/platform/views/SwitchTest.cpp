/*
 * Puts a switch in a white screen window and checks its size, its value, the events it reports,
 * the slide of its thumb and its colours. The fixture counts ValueChanged in `changes`, which
 * touches raise and setOn does not. The thumb has two positions to compare: its frame, which takes
 * the final place at once, and its presentation frame, which follows the animation as the run loop
 * is advanced. Colours are read from snapshots taken after the screen has repainted.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/graphics/Image.h"
#include "platform/runtime/RunLoop.h"
#include "platform/views/Control.h"
#include "platform/views/Screen.h"
#include "platform/views/Switch.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::colorsNear;
using test::ToolkitEnvironment;
using ui::Color;
using ui::Point;
using ui::Rect;
using ui::Switch;

const Color kGreen(0.3, 0.85, 0.39, 1);

class SwitchTest : public test::ToolkitTest {
public:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        // The zero size is deliberate: the first test checks that the switch replaces it with its
        // own.
        toggle = Switch::create({100, 200, 0, 0});
        toggle->addAction([this](const auto&) { ++changes; }, ui::ControlEvent::ValueChanged);
        window->addSubview(toggle);
        ui::RunLoop::shared().runOnce();
    }

    // Where the thumb's left edge is shown, in the switch's space.
    double thumbShownAt() const { return toggle->thumbView()->presentationFrame().minX(); }

    // The thumb's left edge in each state. It is 27 wide in a track of 51, so 51 - 27 - 2 = 22
    // leaves the same 2 points on the right when on as on the left when off.
    static constexpr double kOffX = 2, kOnX = 22;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Switch> toggle;
    int changes = 0;
};

TEST_F(SwitchTest, IsAPhoneSwitchOffAtFirst) {
    EXPECT_EQ(toggle->frame(), (Rect{100, 200, 51, 31})) << "an empty size becomes the phone's";
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggle->thumbView()->frame(), (Rect{kOffX, 2, 27, 27}));
}

// A step of the value's story: what is done, then what it shows.
struct ValueStep {
    std::string what;
    std::function<void(SwitchTest&)> act;
    bool on;
    // Total events since the test began, so steps from code keep the number before them.
    int changes;
};

TEST_F(SwitchTest, TapsToggleAndReportEachChangeCodeReportsNone) {
    // Each step starts from the value the last one left. The tap at x 101 is one point inside the
    // left edge, the off side, and still turns the switch on: a tap toggles wherever it lands.
    const std::vector<ValueStep> steps{
        {"tap", [](auto& t) { ToolkitEnvironment::tap(*t.toggle); }, true, 1},
        {"tap again", [](auto& t) { ToolkitEnvironment::tap(*t.toggle); }, false, 2},
        {"tap near the left edge", [](auto&) { ToolkitEnvironment::tap({101, 215}); }, true, 3},
        {"turn off from code", [](auto& t) { t.toggle->setOn(false, true); }, false, 3},
        {"turn off again from code", [](auto& t) { t.toggle->setOn(false, false); }, false, 3},
        {"turn on from code", [](auto& t) { t.toggle->setOn(true, false); }, true, 3},
        {"a touch lifted outside",
         [](auto& t) {
             t.window->sendTouch(ui::TouchPhase::Began, {125, 215}, 0);
             // The switch ends at y 231, so at 300 the touch is well below it, and lifting it
             // there must not toggle.
             t.window->sendTouch(ui::TouchPhase::Moved, {125, 300}, 1);
             t.window->sendTouch(ui::TouchPhase::Ended, {125, 300}, 2);
         },
         true, 3},
        {"a tap while disabled",
         [](auto& t) {
             t.toggle->setEnabled(false);
             ToolkitEnvironment::tap(*t.toggle);
             t.toggle->setEnabled(true);
         },
         true, 3},
    };
    for (const auto& step : steps) {
        step.act(*this);
        EXPECT_EQ(toggle->isOn(), step.on) << step.what;
        EXPECT_EQ(changes, step.changes) << step.what;
        // A fresh object for each step, so a value described earlier cannot stand in for the
        // present one.
        nlohmann::ordered_json fields;
        toggle->describe(fields);
        EXPECT_EQ(fields["on"], step.on) << step.what;
    }
}

TEST_F(SwitchTest, TheThumbSlidesToItsEndWhenAnimated) {
    ToolkitEnvironment::tap(*toggle);
    EXPECT_EQ(toggle->thumbView()->frame().minX(), kOnX) << "the model is at its end at once";
    EXPECT_LT(thumbShownAt(), kOnX) << "the thumb is shown on its way";
    std::vector<double> shown;
    // Runs frame by frame until the animation ends. The cap of 600 frames, ten seconds of
    // animation, keeps one that never ends from hanging the test.
    while (!ui::RunLoop::shared().isIdle() && shown.size() < 600) {
        ToolkitEnvironment::advance(1.0 / 60);
        shown.push_back(thumbShownAt());
    }
    // Fatal, because the checks below index the middle sample and read the last one.
    ASSERT_GE(shown.size(), 2u) << "it takes more than one frame";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "it moves one way";
    EXPECT_GT(shown[shown.size() / 2], kOffX);
    EXPECT_LT(shown[shown.size() / 2], kOnX);
    EXPECT_EQ(shown.back(), kOnX);

    // No time is advanced before the next check, so the shown position must already match the
    // model.
    toggle->setOn(false, false);
    EXPECT_EQ(thumbShownAt(), kOffX) << "not animated: shown at its end at once";
}

TEST_F(SwitchTest, TheTrackIsGreenWhenOnAndOutlinedWhenOff) {
    // Repaints only what is marked as needing display, so after setOn below the new colours show
    // only if the switch marked itself.
    auto colourAt = [&](Point inSwitch) {
        ui::Screen::mainScreen().displayIfNeeded();
        return test::colorAtPoint(*ui::Screen::mainScreen().snapshot(), toggle->convertPointToView(inSwitch, nullptr));
    };
    ui::Screen::mainScreen().displayAll();
    // Samples at mid-height, 15.5 of 31. Off, the thumb covers x 2 to 29 with its centre at 15.5,
    // so 40 is bare track and 50.5 lies on the right edge.
    EXPECT_TRUE(colorsNear(colourAt({40, 15.5}), Color::whiteColor())) << "off: the track is not filled";
    EXPECT_FALSE(test::nearColor(colourAt({50.5, 15.5}), Color::whiteColor(), 0.03)) << "off: its outline shows";
    EXPECT_TRUE(colorsNear(colourAt({15.5, 15.5}), Color::whiteColor())) << "off: the thumb on the left";

    toggle->setOn(true, false);
    // On, the thumb covers x 22 to 49 with its centre at 35.5, so 8 is track to its left.
    EXPECT_TRUE(colorsNear(colourAt({8, 15.5}), kGreen)) << "on: the track is green left of the thumb";
    EXPECT_TRUE(colorsNear(colourAt({50.5, 15.5}), kGreen)) << "on: no grey outline on its edge";
    EXPECT_TRUE(colorsNear(colourAt({35.5, 15.5}), Color::whiteColor())) << "on: the thumb on the right";
}

}  // namespace
