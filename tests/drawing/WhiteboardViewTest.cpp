/*
 * Drives a WhiteboardView with touches sent through a window, then checks the lines it stores,
 * what its delegate receives and the pixels it paints. The fixture gives each test its own window,
 * canvas and recording delegate. Touch helpers take canvas points, shift them into window space
 * and advance one shared clock, so a test can send a whole sequence or change the canvas halfway
 * through one. Painting checks redraw the screen first and read colours back from the snapshot,
 * again through the window offset.
 */
#include "drawing/WhiteboardView.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "drawing/Palette.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

// Keeps the shared pointers it is handed rather than copies of the lines, so a test can check that
// the reported object is the very one the canvas stores.
class RecordingDelegate : public WhiteboardViewDelegate {
public:
    void didDrawLine(const std::shared_ptr<Line>& line) override { reported.push_back(line); }
    std::vector<std::shared_ptr<Line>> reported;
};

class WhiteboardViewTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window_ = test::ToolkitEnvironment::makeScreenWindow();
        // Offset inside the window, so window and canvas spaces differ.
        canvas_ = std::make_shared<WhiteboardView>(ui::Rect(0, 100, 375, 500));
        canvas_->setBackgroundColor(ui::Color::whiteColor());
        window_->addSubview(canvas_);
        canvas_->setDelegate(delegate_);
    }

    // A touch sequence at canvas points; ends with `last`.
    void touch(const std::vector<ui::Point>& points, ui::TouchPhase last = ui::TouchPhase::Ended) {
        // The first point goes out as Began and the rest as Moved. The list must not be empty,
        // because back() is read below.
        for (std::size_t i = 0; i < points.size(); ++i)
            window_->sendTouch(i == 0 ? ui::TouchPhase::Began : ui::TouchPhase::Moved, inWindow(points[i]), time_ += 0.01);
        // The closing event repeats the last point, so three points make four events. The tests
        // expect that repeat to add no fourth point to the line.
        window_->sendTouch(last, inWindow(points.back()), time_ += 0.01);
    }
    // These single steps let a test act on the canvas while a line is still in progress. Call
    // begin first and end last.
    void begin(ui::Point p) { window_->sendTouch(ui::TouchPhase::Began, inWindow(p), time_ += 0.01); }
    void move(ui::Point p) { window_->sendTouch(ui::TouchPhase::Moved, inWindow(p), time_ += 0.01); }
    void end(ui::Point p) { window_->sendTouch(ui::TouchPhase::Ended, inWindow(p), time_ += 0.01); }

    // The 100 is the canvas's y origin from SetUp and must change with it. Canvas point {10, 20}
    // becomes window point {10, 120}; x stays as it is because the canvas starts at x = 0.
    ui::Point inWindow(ui::Point p) const { return {p.x, p.y + 100}; }

    // Redraws before taking the snapshot, so the picture shows the canvas as it is at the call.
    std::shared_ptr<const ui::Image> paint() {
        ui::Screen::mainScreen().displayAll();
        return ui::Screen::mainScreen().snapshot();
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<WhiteboardView> canvas_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    // Runs on through the whole test, so each event is stamped 0.01 later than the one before,
    // even across separate touch sequences.
    double time_ = 0;
};

TEST_F(WhiteboardViewTest, StartsEmptyInBlackWidthThree) {
    EXPECT_TRUE(canvas_->lines().empty());
    EXPECT_FALSE(canvas_->currentLine());
    EXPECT_EQ(canvas_->currentColor(), ui::Color(0, 0, 0, 1));
    EXPECT_EQ(canvas_->currentLineWidth(), 3);
}

TEST_F(WhiteboardViewTest, DownMoveMoveUpGivesThreePointsInCanvasSpace) {
    touch({{10, 20}, {30, 40}, {50, 45}});
    ASSERT_EQ(canvas_->lines().size(), 1u);
    const auto& line = canvas_->lines()[0];
    // The touches reached the window at y = 120, 140 and 145, so these values show that the canvas
    // converted them to its own space.
    EXPECT_EQ(line->points, (std::vector<ui::Point>{{10, 20}, {30, 40}, {50, 45}}));
    EXPECT_EQ(line->color, ui::Color(0, 0, 0, 1));
    EXPECT_EQ(line->width, 3.0);
    ASSERT_EQ(delegate_->reported.size(), 1u);
    // Compares pointers, not contents: the delegate gets the stored line itself.
    EXPECT_EQ(delegate_->reported[0], line);
    EXPECT_FALSE(canvas_->currentLine());
}

TEST_F(WhiteboardViewTest, AOnePointLineIsStoredAndReportedButPaintsNothing) {
    const auto before = paint();
    // Began and Ended fall on the same spot, which leaves one point and no segment to stroke.
    touch({{100, 100}});
    ASSERT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(canvas_->lines()[0]->points.size(), 1u);
    EXPECT_EQ(delegate_->reported.size(), 1u);
    EXPECT_EQ(test::differingPixels(*before, *paint()), 0);
}

TEST_F(WhiteboardViewTest, ACancelledSequenceStoresAndReportsNothing) {
    // A finished line comes first, so the counts of one below show that cancelling neither adds a
    // line nor takes an earlier one away.
    touch({{10, 10}});
    // The point sampled at the end, {40, 50}, is the midpoint of this segment, where a leftover
    // stroke would show.
    touch({{20, 20}, {60, 80}}, ui::TouchPhase::Cancelled);
    EXPECT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(delegate_->reported.size(), 1u);
    EXPECT_FALSE(canvas_->currentLine());
    // What it drew while in progress is gone.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*paint(), inWindow({40, 50})), ui::Color::whiteColor()));
}

TEST_F(WhiteboardViewTest, UndoRemovesTheLastFinishedLineOnly) {
    EXPECT_FALSE(canvas_->undo());
    touch({{10, 10}, {20, 20}});
    touch({{30, 30}, {40, 40}});
    // This third line is left open across the undo, which has to take the finished line from {30,
    // 30} and leave this one alone.
    begin({50, 50});
    move({60, 60});
    EXPECT_TRUE(canvas_->undo());
    ASSERT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(canvas_->lines()[0]->points.front(), (ui::Point{10, 10}));
    end({60, 60});
    ASSERT_EQ(canvas_->lines().size(), 2u);
    EXPECT_EQ(canvas_->lines()[1]->points, (std::vector<ui::Point>{{50, 50}, {60, 60}}));
    // Undo does not withdraw a report: three lines were finished and reported, though only two
    // remain stored.
    EXPECT_EQ(delegate_->reported.size(), 3u);
}

// Lines already on the sketch lie beneath the turn's, but undo never takes
// one, they are not among the turn's lines, and setting others replaces them.
TEST_F(WhiteboardViewTest, BaseLinesLieBeneathTheTurnAndUndoNeverTakesThem) {
    const auto lineAt = [](double y, const ui::Color& color) {
        auto line = std::make_shared<Line>();
        line->points = {{20, y}, {300, y}};
        line->color = color;
        line->width = 9;
        return std::shared_ptr<const Line>(line);
    };
    // Repaints on every call, so each sample reflects the changes made just before it.
    const auto colorAt = [this](ui::Point p) { return test::colorAtPoint(*paint(), inWindow(p)); };
    nlohmann::ordered_json described;
    canvas_->describe(described);
    EXPECT_FALSE(described.contains("baseLines"));

    const auto base = lineAt(50, paletteColor(3));
    canvas_->setBaseLines({base});
    ASSERT_EQ(canvas_->baseLines().size(), 1u);
    EXPECT_EQ(canvas_->baseLines()[0], base);
    EXPECT_TRUE(canvas_->lines().empty());
    EXPECT_FALSE(canvas_->undo());
    EXPECT_TRUE(test::colorsNear(colorAt({160, 50}), paletteColor(3)));

    canvas_->setCurrentColor(paletteColor(12));
    canvas_->setCurrentLineWidth(9);
    // Crosses the base line at {160, 50} and covers x from 155.5 to 164.5. The sample at x = 160
    // therefore shows the new colour, while x = 100 still shows the base.
    touch({{160, 20}, {160, 80}});
    EXPECT_TRUE(test::colorsNear(colorAt({160, 50}), paletteColor(12)));
    EXPECT_TRUE(test::colorsNear(colorAt({100, 50}), paletteColor(3)));
    ASSERT_EQ(canvas_->lines().size(), 1u);
    EXPECT_EQ(delegate_->reported.size(), 1u);
    // Starts again from an empty value, so the counts can only come from the second describe call.
    described = {};
    canvas_->describe(described);
    EXPECT_EQ(described["baseLines"], 1);
    EXPECT_EQ(described["lines"], 1);

    // The first undo takes the turn's only line; the second finds none and returns false, although
    // a base line is still there.
    EXPECT_TRUE(canvas_->undo());
    EXPECT_FALSE(canvas_->undo());
    EXPECT_EQ(canvas_->baseLines().size(), 1u);
    EXPECT_TRUE(test::colorsNear(colorAt({160, 50}), paletteColor(3)));

    canvas_->setBaseLines({lineAt(150, paletteColor(20)), lineAt(250, paletteColor(7))});
    EXPECT_EQ(canvas_->baseLines().size(), 2u);
    EXPECT_TRUE(test::colorsNear(colorAt({160, 50}), ui::Color::whiteColor()));
    EXPECT_TRUE(test::colorsNear(colorAt({160, 150}), paletteColor(20)));
    EXPECT_TRUE(test::colorsNear(colorAt({160, 250}), paletteColor(7)));
}

TEST_F(WhiteboardViewTest, ColourAndWidthApplyToTheNextLineOnly) {
    begin({10, 10});
    // The touch is already down, so the open line must keep the black and width 3 it began with.
    canvas_->setCurrentColor(paletteColor(12));
    canvas_->setCurrentLineWidth(9);
    move({20, 10});
    end({20, 10});
    touch({{10, 30}, {20, 30}});
    ASSERT_EQ(canvas_->lines().size(), 2u);
    EXPECT_EQ(canvas_->lines()[0]->color, ui::Color(0, 0, 0, 1));
    EXPECT_EQ(canvas_->lines()[0]->width, 3.0);
    EXPECT_EQ(canvas_->lines()[1]->color, paletteColor(12));
    EXPECT_EQ(canvas_->lines()[1]->width, 9.0);
}

TEST_F(WhiteboardViewTest, KeepsEveryLineAndPointsOffTheCanvas) {
    for (int i = 0; i < 12; ++i) touch({{10.0 * i, 10}, {10.0 * i, 40}});
    // Starts inside the 375 by 500 canvas and then leaves it on both sides. The points must be
    // kept as they came, neither clipped nor dropped.
    touch({{300, 480}, {420, 650}, {-15, -30}});
    EXPECT_EQ(canvas_->lines().size(), 13u);
    EXPECT_EQ(delegate_->reported.size(), 13u);
    EXPECT_EQ(canvas_->lines().back()->points, (std::vector<ui::Point>{{300, 480}, {420, 650}, {-15, -30}}));
}

TEST_F(WhiteboardViewTest, WithoutADelegateALineIsStillStored) {
    canvas_->setDelegate(nullptr);
    touch({{10, 10}, {20, 20}});
    EXPECT_EQ(canvas_->lines().size(), 1u);
}

TEST_F(WhiteboardViewTest, AWideColouredLinePaintsItsColourAcrossItsWidth) {
    canvas_->setCurrentColor(paletteColor(12));
    canvas_->setCurrentLineWidth(9);
    // The line starts at x = 50. A cap reaching out by half the width would colour back to 45.5,
    // so the sample at x = 47 tells a butt end from a longer one.
    touch({{50, 200}, {150, 200}, {250, 200}});
    const auto picture = paint();
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*picture, inWindow({150, 200})), paletteColor(12)));
    // At scale 2 the 9-point line covers 18 pixel rows around y = 200.
    int painted = 0;
    // Steps by half a point, one pixel row at scale 2. The line spans y = 195.5 to 204.5, which is
    // 18 of the 40 samples; the bounds below allow one row either way at the edges.
    for (double y = 190; y < 210; y += 0.5)
        if (!test::nearColor(test::colorAtPoint(*picture, inWindow({150, y})), ui::Color::whiteColor(), 0.05)) ++painted;
    EXPECT_GE(painted, 17);
    EXPECT_LE(painted, 19);
    // The butt ends stop at the first and last points.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*picture, inWindow({47, 200})), ui::Color::whiteColor()));
}

// The template may set the canvas's starting colour and width; a width that
// is not a whole, non-negative number of at most ui::kCoordinateLimit points
// is refused and leaves the width alone.
TEST_F(WhiteboardViewTest, TheTemplateSetsTheStartingColourAndOnlyWholeWidths) {
    const auto& registry = ui::ClassRegistry::shared();
    EXPECT_TRUE(registry.setProperty(*canvas_, "WhiteboardView", "currentColor", "1 0 0 1"));
    EXPECT_EQ(canvas_->currentColor(), ui::Color(1, 0, 0, 1));
    EXPECT_TRUE(registry.setProperty(*canvas_, "WhiteboardView", "currentLineWidth", "7"));
    EXPECT_EQ(canvas_->currentLineWidth(), 7);
    // Exactly at the limit and accepted; 1000001 in the refused list is the first whole number
    // past it.
    EXPECT_TRUE(registry.setProperty(*canvas_, "WhiteboardView", "currentLineWidth", "1000000"));
    EXPECT_EQ(canvas_->currentLineWidth(), 1'000'000);
    // Whole in value although written with a decimal point, so it is accepted. It also sets the 9
    // that every refusal below must leave in place.
    EXPECT_TRUE(registry.setProperty(*canvas_, "WhiteboardView", "currentLineWidth", "9.0"));
    EXPECT_EQ(canvas_->currentLineWidth(), 9);
    for (const char* refused : {"2.5", "-1", "1000001", "1e300", "nan", "wide", ""}) {
        EXPECT_FALSE(registry.setProperty(*canvas_, "WhiteboardView", "currentLineWidth", refused)) << refused;
        EXPECT_EQ(canvas_->currentLineWidth(), 9) << refused;
    }
    EXPECT_FALSE(registry.setProperty(*canvas_, "WhiteboardView", "currentColor", "red"));
    EXPECT_EQ(canvas_->currentColor(), ui::Color(1, 0, 0, 1));
}

}  // namespace
