#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "drawing/WhiteboardView.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

// A white canvas filling a screen of the scale under test, fully painted.
class WhiteboardRepaintTest : public test::ToolkitTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        test::ToolkitEnvironment::configureScreen(test::ToolkitEnvironment::kScreenSize, GetParam());
        window = test::ToolkitEnvironment::makeScreenWindow();
        canvas = std::make_shared<WhiteboardView>(window->bounds());
        canvas->setBackgroundColor(ui::Color::whiteColor());
        window->addSubview(canvas);
        ui::Screen::mainScreen().displayAll();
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

    const auto partial = ui::Screen::mainScreen().snapshot();
    ui::Screen::mainScreen().displayAll();
    const auto full = ui::Screen::mainScreen().snapshot();
    EXPECT_EQ(test::differingPixels(*partial, *full), 0) << test::firstDifference(*partial, *full);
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

INSTANTIATE_TEST_SUITE_P(Scales, WhiteboardRepaintTest, ::testing::Values(2.0, 3.0));

}  // namespace
