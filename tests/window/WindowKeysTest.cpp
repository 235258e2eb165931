// Keys pressed on the real window on a virtual X display, through xdotool:
// Ctrl+Z undoes the turn's last line, Return in the comment field sends the
// comment. Needs Xvfb, xdotool and ImageMagick's import; skipped, saying so,
// where they are missing or the display does not start.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Toolbar.h"
#include "support/Eventually.h"
#include "support/TenlinesWindow.h"
#include "support/ToolkitEnvironment.h"
#include "support/TurnLayout.h"
#include "support/VirtualDisplay.h"

namespace {

using test::eventually;
using test::TenlinesWindow;

class WindowKeysTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // At scale 1 a window pixel is a point, as the checks count pixels.
        display_ = std::make_unique<test::VirtualDisplay>(800, 900);
        if (!display_->problem().empty()) GTEST_SKIP() << "SKIPPED: " << display_->problem();
        layout_ = test::layOutTurn();
        window_ = std::make_unique<TenlinesWindow>(*display_, std::vector<std::string>{"--scale", "1"});
        ASSERT_EQ(window_->problem(), "");
        ASSERT_EQ(window_->pixelsPerPoint(), 1);
    }
    void TearDown() override {
        window_.reset();
        display_.reset();
        ToolkitTest::TearDown();
    }

    void xdotool(const std::vector<std::string>& arguments) { ASSERT_TRUE(window_->xdotool(arguments)); }
    // Keys go to the window with the focus.
    void key(const std::string& name) {
        xdotool({"windowfocus", "--sync", window_->id()});
        xdotool({"key", name});
    }
    // Pixels of `picture` inside `area` (points) darker than the placeholder's grey.
    static int darkPixels(const ui::Image& picture, const ui::Rect& area) {
        int count = 0;
        for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y)
            for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
                const ui::Color c = picture.colorAtPixel(x, y);
                count += c.red() < 0.35 && c.green() < 0.35 && c.blue() < 0.35;
            }
        return count;
    }
    test::ChildProcess& app() { return window_->process(); }

    std::unique_ptr<test::VirtualDisplay> display_;
    std::unique_ptr<TenlinesWindow> window_;
    test::TurnLayout layout_;
};

TEST_F(WindowKeysTest, CtrlZUndoesTheLastLineOfTheTurn) {
    ASSERT_EQ(window_->openFeed(layout_), "");
    ASSERT_EQ(window_->openTurnScreen(layout_), "");
    const auto before = window_->grabAtRest();
    ASSERT_TRUE(before);

    const double y = layout_.canvasOrigin.y + 300;
    ASSERT_TRUE(window_->moveTo({60, y}));
    xdotool({"mousedown", "1"});
    for (int x = 70; x <= 300; x += 10) ASSERT_TRUE(window_->moveTo({static_cast<double>(x), y}));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(eventually([&] {
        return window_->shows({200, y}, ui::Color::blackColor(), 0.3);
    })) << "the stroke never showed";

    key("ctrl+z");
    ASSERT_TRUE(eventually([&] {
        return window_->shows({200, y}, ui::Color::whiteColor(), 0.02);
    })) << "Ctrl+Z did not take the stroke back";
    const auto after = window_->grabAtRest();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->pixelWidth(), before->pixelWidth());
    // The instruction keeps counting the line drawn; the band of the stroke
    // is as before it, and the undo button's title changed.
    int title = 0, stroke = 0;
    for (int row = 0; row < after->pixelHeight(); ++row)
        for (int column = 0; column < after->pixelWidth(); ++column) {
            if (before->colorAtPixel(column, row) == after->colorAtPixel(column, row)) continue;
            if (layout_.undoButton.contains({column + 0.5, row + 0.5})) ++title;
            if (std::abs(row - y) <= 8) ++stroke;
        }
    EXPECT_GT(title, 0) << "the undo button counts one undo fewer";
    EXPECT_EQ(stroke, 0) << "where the stroke was is as before it";

    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
}

TEST_F(WindowKeysTest, ReturnInTheCommentFieldSendsTheComment) {
    ASSERT_EQ(window_->openFeed(layout_), "");
    window_->click(layout_.firstSketchPicture.center());
    ASSERT_TRUE(eventually([&] { return window_->showsToolbar(layout_); })) << "the sketch detail never showed";
    ASSERT_TRUE(window_->grabAtRest());
    window_->click({layout_.toolbar.minX() + 100, layout_.toolbar.midY()});
    // The comment bar rises onto the keyboard and its own toolbar.
    const ui::Rect bar = layout_.toolbar.offsetBy(0, -(ui::Keyboard::kHeight + ui::Toolbar::kHeight));
    ASSERT_TRUE(eventually([&] {
        return window_->shows({bar.minX() + 4, bar.midY()}, TenlinesWindow::kPurple);
    })) << "the comment bar never rose onto the keyboard";
    const ui::Rect text{bar.minX() + 12, bar.midY() - 8, 180, 16};
    xdotool({"windowfocus", "--sync", window_->id()});
    xdotool({"type", "Nice"});
    std::shared_ptr<const ui::Image> typed;
    ASSERT_TRUE(eventually([&] {
        typed = window_->grabAtRest();
        return typed && darkPixels(*typed, text) > 20;
    })) << "the typing never showed in the field";

    key("Return");
    const ui::Rect list{0, layout_.backButton.maxY(), layout_.toolbar.width(), bar.minY() - layout_.backButton.maxY()};
    ASSERT_TRUE(eventually([&] {
        auto sent = window_->grabAtRest();
        // The text gone: only the caret, a thin bar, is left dark there.
        if (!sent || darkPixels(*sent, text) * 2 >= darkPixels(*typed, text)) return false;
        for (int y = static_cast<int>(list.minY()); y < static_cast<int>(list.maxY()); ++y)
            for (int x = 0; x < static_cast<int>(list.width()); ++x)
                if (sent->colorAtPixel(x, y) != typed->colorAtPixel(x, y)) return true;
        return false;
    })) << "Return did not send the comment: the field did not empty or the list did not change";
    EXPECT_TRUE(window_->shows({bar.minX() + 4, bar.midY()}, TenlinesWindow::kPurple)) << "the keyboard stays";

    app().signal(SIGTERM);
    EXPECT_EQ(app().wait(), 0) << app().err();
}

}  // namespace
