// The canvas keeps each tile's settled strokes as pixels, puts back a tile's
// pixels on undo and strokes long lines in pieces. Whatever the order of
// edits, the screen must show exactly what the same lines drawn afresh, on a
// canvas with no history (and the same base lines set first), give.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/LineGeometry.h"
#include "drawing/WhiteboardView.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/RepaintCase.h"
#include "support/TestLines.h"
#include "support/ToolkitEnvironment.h"

namespace {

// A white canvas filling a screen; every event is followed by the repaint a
// frame would do.
class Canvas {
public:
    Canvas() {
        window_ = test::ToolkitEnvironment::makeScreenWindow();
        view_ = std::make_shared<WhiteboardView>(window_->bounds());
        view_->setBackgroundColor(ui::Color::whiteColor());
        window_->addSubview(view_);
        ui::Screen::mainScreen().displayAll();
    }
    ~Canvas() { ui::Screen::mainScreen().removeWindow(window_.get()); }

    WhiteboardView& view() { return *view_; }

    void touch(ui::TouchPhase phase, ui::Point point) {
        window_->sendTouch(phase, point, time_ += 0.01);
        ui::Screen::mainScreen().displayIfNeeded();
    }
    // Puts a finger down at the first of `points` and moves it through the rest.
    void begin(const std::vector<ui::Point>& points) {
        touch(ui::TouchPhase::Began, points.front());
        moveThrough({points.begin() + 1, points.end()});
    }
    void moveThrough(const std::vector<ui::Point>& points) {
        for (const auto& point : points) touch(ui::TouchPhase::Moved, point);
    }
    void draw(const std::vector<ui::Point>& points, const ui::Color& color, int width) {
        view_->setCurrentColor(color);
        view_->setCurrentLineWidth(width);
        begin(points);
        touch(ui::TouchPhase::Ended, points.back());
    }
    void undo() {
        view_->undo();
        ui::Screen::mainScreen().displayIfNeeded();
    }
    void setBaseLines(std::vector<std::shared_ptr<const Line>> lines) {
        view_->setBaseLines(std::move(lines));
        ui::Screen::mainScreen().displayIfNeeded();
    }

private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<WhiteboardView> view_;
    double time_ = 0;
};

// A finger wandering over much of the screen, `count` points from `phase`
// on, at most a few points a step.
std::vector<ui::Point> wander(int count, double phase) {
    std::vector<ui::Point> points;
    for (int i = 0; i < count; ++i) {
        const double t = i * 0.013 + phase;
        points.push_back({187 + 150 * std::sin(t * 2.1) * std::cos(t * 0.7), 330 + 280 * std::sin(t * 1.3 + phase)});
    }
    return points;
}

// A zig-zag whose turns are sharp enough to be mitred far out, held still
// for 40 events around point `still`, so pieces begin amid repeated points.
std::vector<ui::Point> zigzagHeldStill(int count, int still) {
    std::vector<ui::Point> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({30.0 + (i % 40) * 8.1, 60.0 + i * 0.9 + (i % 2 ? 25 : 0)});
        if (i == still)
            for (int repeat = 0; repeat < 40; ++repeat) points.push_back(points.back());
    }
    return points;
}

const ui::Color kRed(0.85, 0.1, 0.2, 1), kBlue(0.1, 0.3, 0.9, 1), kTranslucentGreen(0.1, 0.7, 0.3, 0.6);
constexpr std::size_t kPiece = LineGeometry::kSegmentsPerPiece;

const std::vector<test::SceneChange<Canvas>> kEdits = {
    {"LongLinesCrossingWithAFingerHeldStillAtAPieceBoundary",
     [](Canvas& canvas) {
         canvas.draw(zigzagHeldStill(700, static_cast<int>(kPiece) - 20), kRed, 9);
         canvas.draw(wander(900, 0.4), kBlue, 4);
     }},
    {"UndoOfTheLastLineAndOfOneBeneathALineInProgress",
     [](Canvas& canvas) {
         canvas.draw(wander(600, 0.1), kRed, 6);
         canvas.draw(wander(300, 1.7), kBlue, 3);
         canvas.draw(wander(400, 2.9), kRed, 9);
         canvas.undo();
         // A line of three pieces in progress while the one beneath goes.
         const auto inProgress = wander(3 * kPiece, 4.2);
         canvas.begin({inProgress.begin(), inProgress.begin() + 2 * kPiece + 10});
         canvas.undo();
         canvas.moveThrough({inProgress.begin() + 2 * kPiece + 10, inProgress.end()});
         canvas.touch(ui::TouchPhase::Ended, inProgress.back());
     }},
    {"MoreUndosInARowThanATileKeeps",
     [](Canvas& canvas) {
         for (int line = 0; line < 7; ++line) canvas.draw(wander(350, 0.05 * line), line % 2 ? kRed : kBlue, 5);
         for (int undo = 0; undo < 6; ++undo) canvas.undo();
     }},
    {"ALongLineCancelledAndOneDrawnAgainOverIt",
     [](Canvas& canvas) {
         canvas.draw(wander(500, 0.8), kBlue, 7);
         canvas.begin(wander(2 * kPiece + 100, 0.9));
         canvas.touch(ui::TouchPhase::Cancelled, {0, 0});
         canvas.draw(wander(2 * kPiece + 100, 0.9), kRed, 3);
     }},
    {"UndoAfterTheCanvasWasShownAtFractionsOfAPixel",
     [](Canvas& canvas) {
         canvas.draw(wander(500, 0.6), kBlue, 6);
         canvas.draw(wander(400, 1.1), kRed, 4);
         const ui::Rect home = canvas.view().frame();
         // Shown on other grids of device pixels, as in a sliding transition.
         for (double dx : {0.37, 1.5, 0.37}) {
             canvas.view().setFrame(home.offsetBy(dx, 0));
             ui::Screen::mainScreen().displayIfNeeded();
         }
         canvas.draw(wander(300, 2.2), kBlue, 9);
         canvas.undo();
         canvas.view().setFrame(home);
         ui::Screen::mainScreen().displayIfNeeded();
         canvas.undo();
     }},
    {"BaseLinesBeneathLinesAndUndos",
     [](Canvas& canvas) {
         canvas.setBaseLines(
             {test::lineOf(wander(3 * kPiece, 0.2), kBlue, 6), test::lineOf(wander(200, 1.4), kTranslucentGreen, 9)});
         for (int line = 0; line < 4; ++line) canvas.draw(wander(350, 0.3 + 0.07 * line), line % 2 ? kRed : kBlue, 5);
         for (int undo = 0; undo < 3; ++undo) canvas.undo();
         canvas.draw(wander(300, 2.5), kRed, 3);
     }},
    {"BaseLinesReplacedBeneathALineInProgressAndBeneathUndos",
     [](Canvas& canvas) {
         canvas.setBaseLines({test::lineOf(wander(500, 0.9), kRed, 8)});
         canvas.draw(wander(600, 0.1), kBlue, 6);
         canvas.draw(wander(400, 1.7), kRed, 4);
         const auto inProgress = wander(3 * kPiece, 3.1);
         canvas.begin({inProgress.begin(), inProgress.begin() + 2 * kPiece + 10});
         canvas.setBaseLines(
             {test::lineOf(wander(2 * kPiece, 2.3), kTranslucentGreen, 7), test::lineOf(wander(300, 0.5), kBlue, 3)});
         canvas.undo();
         canvas.moveThrough({inProgress.begin() + 2 * kPiece + 10, inProgress.end()});
         canvas.touch(ui::TouchPhase::Ended, inProgress.back());
         canvas.undo();
         // An empty line among them paints nothing.
         canvas.setBaseLines({test::lineOf({}, kRed, 5), test::lineOf(wander(700, 1.2), kRed, 5)});
     }},
    {"ALongTranslucentLineOverAnOpaqueOne",
     [](Canvas& canvas) {
         canvas.draw(wander(600, 0.3), kRed, 8);
         canvas.draw(wander(3 * kPiece, 0.35), kTranslucentGreen, 8);
     }},
};

class WhiteboardEditTest : public test::ToolkitTest,
                           public ::testing::WithParamInterface<test::RepaintCase<Canvas>> {};

TEST_P(WhiteboardEditTest, ShowsWhatTheSameLinesDrawnAfreshShow) {
    test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, GetParam().scale);
    std::vector<std::shared_ptr<const Line>> baseLines;
    std::vector<std::shared_ptr<Line>> lines;
    std::shared_ptr<const ui::Image> edited;
    {
        Canvas canvas;
        GetParam().change.apply(canvas);
        baseLines = canvas.view().baseLines();
        lines = canvas.view().lines();
        edited = ui::Screen::mainScreen().snapshot();
        ui::Screen::mainScreen().displayAll();
        const auto repaintedWhole = ui::Screen::mainScreen().snapshot();
        EXPECT_EQ(test::differingPixels(*edited, *repaintedWhole), 0) << test::firstDifference(*edited, *repaintedWhole);
    }
    Canvas afresh;
    if (!baseLines.empty()) afresh.setBaseLines(baseLines);
    for (const auto& line : lines)
        afresh.draw(line->points, line->color, static_cast<int>(line->width));
    const auto drawnAfresh = ui::Screen::mainScreen().snapshot();
    EXPECT_EQ(test::differingPixels(*edited, *drawnAfresh), 0) << test::firstDifference(*edited, *drawnAfresh);
}

INSTANTIATE_TEST_SUITE_P(Edits, WhiteboardEditTest, ::testing::ValuesIn(test::atWindowScales(kEdits)),
                         test::repaintCaseName<Canvas>);

}  // namespace
