// Tenlines in a real window on a virtual X display: the mouse goes through
// the feed and the session setup to the turn screen, draws on it and opens
// the colour picker; it opens a sketch of the feed and goes back; the wheel
// scrolls the feed; a resize resizes the screen. Needs
// Xvfb, xdotool and ImageMagick's import; skipped, saying so, where they are
// missing or the display does not start.
#include <signal.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drawing/Palette.h"
#include "platform/graphics/Image.h"
#include "support/Eventually.h"
#include "support/TenlinesWindow.h"
#include "support/ToolkitEnvironment.h"
#include "support/TurnLayout.h"
#include "support/VirtualDisplay.h"

namespace {

using test::eventually;
using test::TenlinesWindow;

class WindowTurnTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The screen at scale 1: a window pixel per point, as the checks
        // below count pixels.
        display_ = std::make_unique<test::VirtualDisplay>(800, 900);
        if (!display_->problem().empty()) GTEST_SKIP() << "SKIPPED: " << display_->problem();
        layout_ = test::layOutTurn();
        window_ = std::make_unique<TenlinesWindow>(*display_, std::vector<std::string>{"--frame-stats", "--scale", "1"});
        ASSERT_EQ(window_->problem(), "");
        ASSERT_EQ(window_->pixelsPerPoint(), 1);
    }

    void TearDown() override {
        window_.reset();
        display_.reset();
        ToolkitTest::TearDown();
    }

    void mouse(const std::vector<std::string>& arguments) { ASSERT_TRUE(window_->xdotool(arguments)); }
    void moveTo(ui::Point p) { ASSERT_TRUE(window_->moveTo(p)); }
    bool shows(ui::Point p, const ui::Color& color, double tolerance = 0.06) {
        return window_->shows(p, color, tolerance);
    }
    int pixelsNear(const ui::Image& picture, const ui::Color& color) {
        int count = 0;
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) count += test::nearColor(picture.colorAtPixel(x, y), color, 0.04);
        return count;
    }
    test::ChildProcess& app() { return window_->process(); }

    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<TenlinesWindow> window_;
    test::TurnLayout layout_;
};

TEST_F(WindowTurnTest, TheMouseDrawsOnTheTurnScreenAndOpensTheColourPicker) {
    ASSERT_EQ(window_->openFeed(layout_), "");
    ASSERT_EQ(window_->openTurnScreen(layout_), "");

    // A stroke from left to right across the canvas, the button held down so
    // that nothing but the stroke changes.
    const double y = layout_.canvasOrigin.y + 300;
    const auto before = window_->grabAtRest();
    ASSERT_TRUE(before);
    moveTo({60, y});
    mouse({"mousedown", "1"});
    for (int xPosition = 70; xPosition <= 300; xPosition += 10) moveTo({static_cast<double>(xPosition), y});
    ASSERT_TRUE(eventually([&] { return shows({295, y}, ui::Color::blackColor(), 0.3); }))
        << "the stroke never reached the pointer";
    const auto after = window_->grabAtRest();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->pixelWidth(), before->pixelWidth());
    int strokePixels = 0, strayPixels = 0;
    for (int row = 0; row < after->pixelHeight(); ++row)
        for (int column = 0; column < after->pixelWidth(); ++column) {
            if (before->colorAtPixel(column, row) == after->colorAtPixel(column, row)) continue;
            const bool onStroke = column >= 55 && column <= 305 && std::abs(row - y) <= 4;
            (onStroke ? strokePixels : strayPixels) += 1;
        }
    EXPECT_GT(strokePixels, 230 * 2);
    EXPECT_EQ(strayPixels, 0);
    for (int column = 65; column <= 295; column += 10)
        EXPECT_TRUE(test::nearColor(after->colorAtPixel(column, static_cast<int>(y)), ui::Color::blackColor(), 0.3)) << column;
    mouse({"mouseup", "1"});

    // The colour button opens the palette in a popover; Escape closes it.
    moveTo(layout_.colorButton.center());
    mouse({"click", "1"});
    const ui::Color firstColour = paletteColor(0);
    std::shared_ptr<const ui::Image> open;
    ASSERT_TRUE(eventually([&] {
        open = window_->grab();
        return open && pixelsNear(*open, firstColour) > 1000;
    })) << "the colour picker never showed";
    mouse({"windowfocus", "--sync", window_->id()});
    mouse({"key", "Escape"});
    ASSERT_TRUE(eventually([&] {
        auto closed = window_->grab();
        return closed && pixelsNear(*closed, firstColour) == 0;
    })) << "Escape did not close the colour picker";

    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
    EXPECT_NE(app().err().find("frames presented"), std::string::npos) << app().err();
}

// A sketch of the feed opens its detail, whose comment bar is the toolbar;
// the back button returns to the feed, which hides it.
TEST_F(WindowTurnTest, ASketchOfTheFeedOpensAndBackReturns) {
    ASSERT_EQ(window_->openFeed(layout_), "");
    window_->click(layout_.firstSketchPicture.center());
    ASSERT_TRUE(eventually([&] { return window_->showsToolbar(layout_); }))
        << "the sketch detail never showed its comment bar";
    ASSERT_TRUE(window_->grabAtRest());
    window_->click(layout_.backButton.center());
    ASSERT_TRUE(eventually([&] {
        return !window_->showsToolbar(layout_) && shows(layout_.newSketchButton.center(), TenlinesWindow::kPurple);
    })) << "back did not return to the feed";
    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
}

// A step of the wheel towards the user over the feed scrolls it 40 points:
// what lay that much lower in the first sketch's picture shows where the
// picture was.
TEST_F(WindowTurnTest, TheWheelScrollsTheFeedUnderTheMouse) {
    ASSERT_EQ(window_->openFeed(layout_), "");
    const ui::Rect picture = layout_.firstSketchPicture;
    moveTo(picture.center());
    const auto before = window_->grabAtRest();
    ASSERT_TRUE(before);
    mouse({"click", "5"});
    const int step = 40;
    std::shared_ptr<const ui::Image> after;
    const auto shiftedBy = [&](int dy) {
        for (int y = static_cast<int>(picture.minY()); y + step < static_cast<int>(picture.maxY()); ++y)
            for (int x = static_cast<int>(picture.minX()); x < static_cast<int>(picture.maxX()); ++x)
                if (!test::nearColor(after->colorAtPixel(x, y), before->colorAtPixel(x, y + dy), 0.02)) return false;
        return true;
    };
    ASSERT_TRUE(eventually([&] {
        after = window_->grabAtRest();
        return after && !shiftedBy(0);
    })) << "the feed did not move";
    EXPECT_TRUE(shiftedBy(step)) << "the feed did not move up by a step of the wheel";
    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
}

// The user narrows the window: the screen takes the new size in points and
// the start screen's round Begin button stays centred in it.
TEST_F(WindowTurnTest, AResizedWindowResizesTheScreen) {
    const auto purple = TenlinesWindow::kPurple;
    ASSERT_TRUE(eventually([&] { return shows({187, 445}, purple); })) << "the start screen never showed";
    const ui::Point leftOfTheCentredButton{90, 445};
    ASSERT_FALSE(shows(leftOfTheCentredButton, purple)) << "the button already reaches left of its place";
    mouse({"windowsize", window_->id(), "320", "568"});
    ASSERT_TRUE(eventually([&] {
        auto picture = window_->grab();
        return picture && picture->pixelWidth() == 320 && picture->pixelHeight() == 568 &&
               test::nearColor(picture->colorAtPixel(90, 445), purple, 0.06) &&
               test::nearColor(picture->colorAtPixel(160, 445), purple, 0.06);
    })) << "the window did not show the start screen at 320 x 568";
    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
}

}  // namespace
