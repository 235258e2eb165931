// Tenlines in a real window on a virtual X display: the mouse goes through
// the feed to the turn screen, draws on it and opens the colour picker. Needs
// Xvfb, xdotool and ImageMagick's import; skipped, saying so, where they are
// missing or the display does not start.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "drawing/Palette.h"
#include "drawing/WhiteboardViewController.h"
#include "platform/graphics/Image.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ToolkitEnvironment;

// Where the turn screen's parts lie in the window, in points, worked out by
// laying the same template out in this process.
struct TurnLayout {
    ui::Rect newSketchButton;
    ui::Rect colorButton;
    ui::Rect undoButton;
    ui::Point canvasOrigin;
};

TurnLayout layOutTurn() {
    const auto inWindow = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    const auto feed = test::openFeed();
    const ui::Rect newSketch = inWindow(*feed.feed->newSketchButton.lock());
    ToolkitEnvironment::removeAllWindows();
    const auto screen = test::openTurnScreen();
    const auto& turn = *screen.turn;
    TurnLayout layout{newSketch, inWindow(*turn.colorPickerButton.lock()->view()), inWindow(*turn.undoButton.lock()),
                      screen.turn->view()->convertPointToView({0, 0}, nullptr)};
    ToolkitEnvironment::removeAllWindows();
    return layout;
}

// Waits for `done`, checking it again and again, for up to `seconds`.
bool eventually(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class WindowTurnTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!ChildProcess::find(tool)) GTEST_SKIP() << "SKIPPED: " << tool << " is not installed (scripts/test installs it)";
        // A display number nobody uses.
        for (int number = 90; number < 140 && display_.empty(); ++number)
            if (!fs::exists("/tmp/.X" + std::to_string(number) + "-lock") &&
                !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
                display_ = ":" + std::to_string(number);
        if (display_.empty()) GTEST_SKIP() << "SKIPPED: no free X display number";
        xvfb_ = std::make_unique<ChildProcess>("Xvfb", std::vector<std::string>{display_, "-screen", "0", "800x900x24",
                                                                                "-nolisten", "tcp"});
        const fs::path socket = "/tmp/.X11-unix/X" + display_.substr(1);
        if (!xvfb_->started() || !eventually([&] { return fs::exists(socket); }))
            GTEST_SKIP() << "SKIPPED: Xvfb could not start a virtual display: " << xvfb_->err();

        layout_ = layOutTurn();
        app_ = std::make_unique<ChildProcess>(
            TENLINES_BINARY, std::vector<std::string>{"--frame-stats"}, "",
            std::map<std::string, std::string>{{"DISPLAY", display_},
                                               {"XDG_CONFIG_HOME", config_.path().string()},
                                               {"TENLINES_SERVER", ""},
                                               {"TENLINES_USERNAME", ""},
                                               {"TENLINES_PASSWORD", ""}});
        ASSERT_TRUE(app_->started());
        ASSERT_TRUE(eventually([&] {
            auto search = x("xdotool", {"search", "--name", "^Tenlines$"});
            windowId_ = search.first == 0 ? search.second.substr(0, search.second.find('\n')) : "";
            return !windowId_.empty();
        })) << app_->err();
    }

    void TearDown() override {
        app_.reset();
        xvfb_.reset();
        ToolkitTest::TearDown();
    }

    // Runs an X client on the virtual display; its exit status and output.
    std::pair<int, std::string> x(const std::string& tool, const std::vector<std::string>& arguments) {
        ChildProcess client(tool, arguments, "", {{"DISPLAY", display_}});
        const int status = client.wait(std::chrono::seconds(30)).value_or(-1);
        return {status, client.out()};
    }
    void mouse(const std::vector<std::string>& arguments) { ASSERT_EQ(x("xdotool", arguments).first, 0); }
    void moveTo(ui::Point p) {
        mouse({"mousemove", "--window", windowId_, std::to_string(static_cast<int>(p.x)), std::to_string(static_cast<int>(p.y))});
    }

    // What the window shows now, one pixel per point.
    std::shared_ptr<const ui::Image> grab() {
        const auto file = scratch_.path() / ("grab" + std::to_string(grabs_++) + ".png");
        if (x("import", {"-window", windowId_, file.string()}).first != 0) return nullptr;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return ui::Image::imageWithData(bytes);
    }
    // What the window shows once two grabs in a row agree: nothing moves.
    std::shared_ptr<const ui::Image> grabAtRest() {
        std::shared_ptr<const ui::Image> previous = grab(), current;
        eventually([&] {
            current = grab();
            const bool same = previous && current && previous->pixels() == current->pixels();
            previous = current;
            return same;
        });
        return current;
    }
    bool shows(ui::Point p, const ui::Color& color, double tolerance = 0.06) {
        auto picture = grab();
        return picture && test::nearColor(picture->colorAtPixel(static_cast<int>(p.x), static_cast<int>(p.y)), color, tolerance);
    }
    int pixelsNear(const ui::Image& picture, const ui::Color& color) {
        int count = 0;
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) count += test::nearColor(picture.colorAtPixel(x, y), color, 0.04);
        return count;
    }

    test::ScratchDirectory scratch_, config_;
    std::string display_, windowId_;
    std::unique_ptr<ChildProcess> xvfb_, app_;
    TurnLayout layout_;
    int grabs_ = 0;
};

TEST_F(WindowTurnTest, TheMouseDrawsOnTheTurnScreenAndOpensTheColourPicker) {
    const ui::Color beginColor(0.46, 0.43, 0.81, 1);
    ASSERT_TRUE(eventually([&] { return shows({187, 445}, beginColor); })) << "the start screen never showed";
    moveTo({187, 445});
    mouse({"click", "1"});
    // The feed's new sketch button has the begin button's colour; the begin
    // button's place shows a sketch card by then.
    ASSERT_TRUE(eventually([&] {
        return shows(layout_.newSketchButton.center(), beginColor) && !shows({187, 445}, beginColor);
    })) << "the feed never showed";
    moveTo(layout_.newSketchButton.center());
    mouse({"click", "1"});
    ASSERT_TRUE(eventually([&] { return shows(layout_.undoButton.center(), beginColor); }))
        << "the turn screen never showed";

    // A stroke from left to right across the canvas, the button held down so
    // that nothing but the stroke changes.
    const double y = layout_.canvasOrigin.y + 300;
    const auto before = grabAtRest();
    ASSERT_TRUE(before);
    moveTo({60, y});
    mouse({"mousedown", "1"});
    for (int xPosition = 70; xPosition <= 300; xPosition += 10) moveTo({static_cast<double>(xPosition), y});
    ASSERT_TRUE(eventually([&] { return shows({295, y}, ui::Color::blackColor(), 0.3); }))
        << "the stroke never reached the pointer";
    const auto after = grabAtRest();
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
        open = grab();
        return open && pixelsNear(*open, firstColour) > 1000;
    })) << "the colour picker never showed";
    mouse({"windowfocus", "--sync", windowId_});
    mouse({"key", "Escape"});
    ASSERT_TRUE(eventually([&] {
        auto closed = grab();
        return closed && pixelsNear(*closed, firstColour) == 0;
    })) << "Escape did not close the colour picker";

    app_->signal(SIGTERM);
    EXPECT_EQ(app_->wait(), 0) << app_->err();
    EXPECT_NE(app_->err().find("frames presented"), std::string::npos) << app_->err();
}

}  // namespace
