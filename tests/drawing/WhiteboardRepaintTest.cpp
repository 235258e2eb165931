#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/WhiteboardView.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/TestLines.h"
#include "support/ToolkitEnvironment.h"
#include "support/WindowScales.h"

namespace {

// Lines already on the sketch over much of the canvas: a long line of
// several pieces looping over itself, and a translucent one crossing it.
std::vector<std::shared_ptr<const Line>> baseLines(double phase) {
    std::vector<ui::Point> loops, cross;
    for (int i = 0; i < 700; ++i) {
        const double t = i * 0.021 + phase;
        loops.push_back({187 + 160 * std::sin(t * 1.7), 330 + 290 * std::sin(t * 1.1) * std::cos(t * 0.3)});
    }
    for (int i = 0; i < 40; ++i) cross.push_back({10.0 + i * 9.1, 600.0 - i * 14.3 + (i % 2 ? 12 : 0)});
    return {test::lineOf(loops, ui::Color(0.2, 0.6, 0.3, 1), 7), test::lineOf(cross, ui::Color(0.9, 0.4, 0.1, 0.7), 5)};
}

// A white canvas filling a screen of the scale under test (the first
// parameter), fully painted, with lines already on the sketch beneath the
// turn's when the second parameter says so.
class WhiteboardRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<std::tuple<double, bool>> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, std::get<0>(GetParam()));
        window = test::ToolkitEnvironment::makeScreenWindow();
        canvas = std::make_shared<WhiteboardView>(window->bounds());
        canvas->setBackgroundColor(ui::Color::whiteColor());
        window->addSubview(canvas);
        ui::Screen::mainScreen().displayAll();
        if (std::get<1>(GetParam())) {
            canvas->setBaseLines(baseLines(0));
            ui::Screen::mainScreen().displayIfNeeded();
        }
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<WhiteboardView> canvas;
};

// Drags one finger along `points` (window space), repainting after each event
// as the run loop would.
void drag(ui::Window& window, const std::vector<ui::Point>& points, double& time) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto phase = i == 0 ? ui::TouchPhase::Began : ui::TouchPhase::Moved;
        window.sendTouch(phase, points[i], time += 0.01);
        ui::Screen::mainScreen().displayIfNeeded();
    }
    window.sendTouch(ui::TouchPhase::Ended, points.back(), time += 0.01);
    ui::Screen::mainScreen().displayIfNeeded();
}

// The screen as it is, and as a full repaint draws it, the same.
void expectAFullRepaintChangesNothing() {
    const auto partial = ui::Screen::mainScreen().snapshot();
    ui::Screen::mainScreen().displayAll();
    const auto full = ui::Screen::mainScreen().snapshot();
    EXPECT_EQ(test::differingPixels(*partial, *full), 0) << test::firstDifference(*partial, *full);
}

// A move repaints only what its new segment can change, yet the screen ends
// up exactly as a full repaint draws it: long zig-zags with sharp miter joins,
// bevelled spikes, repeated points and lines crossing earlier ones.
TEST_P(WhiteboardRepaintTest, MovesRepaintOnlyTheirSegmentAndMatchAFullRepaint) {

    double time = 0;
    std::vector<ui::Point> zigzag;
    for (int i = 0; i < 60; ++i) zigzag.push_back({20.0 + i * 5.7, i % 2 ? 90.3 : 40.1});
    canvas->setCurrentLineWidth(9);
    drag(*window, zigzag, time);

    // Turns sharp enough to be bevelled, and points repeated in place.
    std::vector<ui::Point> spikes;
    for (int i = 0; i < 30; ++i) {
        spikes.push_back({30.0 + i * 10.1, i % 2 ? 400.7 : 150.2});
        if (i % 5 == 0) spikes.push_back(spikes.back());
    }
    canvas->setCurrentColor(ui::Color(0.5, 0.0454, 0.8784, 1));
    canvas->setCurrentLineWidth(6);
    drag(*window, spikes, time);

    std::vector<ui::Point> spiral;
    for (int i = 0; i < 200; ++i) {
        const double angle = i * 0.31, radius = 10 + i * 0.8;
        spiral.push_back({187.5 + radius * std::cos(angle), 330 + radius * std::sin(angle) * 1.3});
    }
    canvas->setCurrentColor(ui::Color(0.0, 0.7081, 0.8268, 0.8));
    canvas->setCurrentLineWidth(3);
    drag(*window, spiral, time);

    expectAFullRepaintChangesNothing();
}

TEST_P(WhiteboardRepaintTest, AMoveDamagesLittleOfALongLine) {

    double time = 0;
    window->sendTouch(ui::TouchPhase::Began, {10, 10}, time += 0.01);
    for (int i = 1; i < 500; ++i) {
        window->sendTouch(ui::TouchPhase::Moved, {10.0 + (i % 50) * 7, 10.0 + i}, time += 0.01);
        ui::Screen::mainScreen().displayIfNeeded();
    }
    window->sendTouch(ui::TouchPhase::Moved, {346, 520}, time += 0.01);
    const long repainted = ui::Screen::mainScreen().displayIfNeeded();
    // The last segment is 7 x 11 points; with width 3 and its join it fits
    // in two by two of the canvas's tiles, a sliver of the whole canvas.
    constexpr long kTile = ui::GraphicsContext::kTileSize;
    EXPECT_GT(repainted, 0);
    EXPECT_LE(repainted, 4 * kTile * kTile);
}

// New base lines replace the old beneath a line in progress and beneath
// finished lines whose undo puts back kept tiles.
TEST_P(WhiteboardRepaintTest, BaseLinesReplacedBeneathTheTurnRepaintLikeAFullRepaint) {
    double time = 0;
    std::vector<ui::Point> zigzag, across;
    for (int i = 0; i < 80; ++i) zigzag.push_back({15.0 + i * 4.3, i % 2 ? 250.6 : 180.2});
    for (int i = 0; i < 300; ++i) across.push_back({20.0 + i * 1.1, 40.0 + i * 1.9});
    canvas->setCurrentLineWidth(9);
    drag(*window, zigzag, time);
    canvas->setCurrentColor(ui::Color(0.5, 0.0454, 0.8784, 1));
    drag(*window, across, time);

    // A line of more than one piece in progress while the base lines change.
    std::vector<ui::Point> inProgress;
    for (int i = 0; i < 600; ++i)
        inProgress.push_back({187 + 120 * std::cos(i * 0.05), 330 + 200 * std::sin(i * 0.037)});
    for (std::size_t i = 0; i < 400; ++i) {
        window->sendTouch(i == 0 ? ui::TouchPhase::Began : ui::TouchPhase::Moved, inProgress[i], time += 0.01);
        ui::Screen::mainScreen().displayIfNeeded();
    }
    canvas->setBaseLines(baseLines(1.3));
    ui::Screen::mainScreen().displayIfNeeded();
    expectAFullRepaintChangesNothing();
    for (std::size_t i = 400; i < inProgress.size(); ++i) {
        window->sendTouch(ui::TouchPhase::Moved, inProgress[i], time += 0.01);
        ui::Screen::mainScreen().displayIfNeeded();
    }
    window->sendTouch(ui::TouchPhase::Ended, inProgress.back(), time += 0.01);
    ui::Screen::mainScreen().displayIfNeeded();

    for (int undo = 0; undo < 2; ++undo) {
        EXPECT_TRUE(canvas->undo());
        ui::Screen::mainScreen().displayIfNeeded();
    }
    expectAFullRepaintChangesNothing();
    canvas->setBaseLines({});
    ui::Screen::mainScreen().displayIfNeeded();
    EXPECT_TRUE(canvas->undo());
    ui::Screen::mainScreen().displayIfNeeded();
    EXPECT_FALSE(canvas->undo());
    expectAFullRepaintChangesNothing();
}

INSTANTIATE_TEST_SUITE_P(Scales, WhiteboardRepaintTest,
                         ::testing::Combine(::testing::ValuesIn(test::windowScales()), ::testing::Bool()));

}  // namespace
