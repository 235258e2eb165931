// Tenlines in a real window on a virtual X display: the mouse goes through
// the feed and the session setup to the turn screen, draws on it and opens
// the colour picker; and it opens a sketch of the feed and goes back. Needs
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
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/Image.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/ChildProcess.h"
#include "support/ScratchDirectory.h"
#include "support/ShippedTemplate.h"
#include "support/ToolkitEnvironment.h"

namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::ToolkitEnvironment;

// Where the parts a user clicks lie in the window, in points, worked out by
// laying the same template out in this process.
struct TurnLayout {
    ui::Rect newSketchButton;
    ui::Rect firstSketchPicture;
    ui::Rect firstFriendRow;
    ui::Rect letsDrawButton;
    ui::Rect toolbar;
    ui::Rect backButton;
    ui::Rect colorButton;
    ui::Rect undoButton;
    ui::Point canvasOrigin;
};

TurnLayout layOutTurn() {
    const auto inWindow = [](const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); };
    TurnLayout layout;
    const auto feed = test::openFeed();
    layout.newSketchButton = inWindow(*feed.feed->newSketchButton.lock());
    layout.firstSketchPicture = inWindow(*feed.feed->tableView()->cellForRowAtIndexPath({0, 0})->viewWithTag(10));
    const auto setup = test::openSessionSetup(feed);
    layout.firstFriendRow = inWindow(*setup->tableView()->cellForRowAtIndexPath({1, 0}));
    ToolkitEnvironment::tap(layout.firstFriendRow.center());
    ToolkitEnvironment::settle();
    layout.letsDrawButton = inWindow(*test::letsDrawItem(*setup)->view());
    layout.toolbar = inWindow(*feed.navigation->toolbar());
    layout.backButton = inWindow(*feed.navigation->navigationBar()->backButton());
    ToolkitEnvironment::removeAllWindows();
    const auto screen = test::openTurnScreen();
    const auto& turn = *screen.turn;
    layout.colorButton = inWindow(*turn.colorPickerButton.lock()->view());
    layout.undoButton = inWindow(*turn.undoButton.lock());
    layout.canvasOrigin = screen.turn->view()->convertPointToView({0, 0}, nullptr);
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

    // Begin on the start screen, then waits for the feed: its new sketch
    // button has the begin button's colour, and the begin button's place
    // shows a sketch card by then.
    void openFeed() {
        ASSERT_TRUE(eventually([&] { return shows({187, 445}, kPurple); })) << "the start screen never showed";
        click({187, 445});
        ASSERT_TRUE(eventually([&] {
            return shows(layout_.newSketchButton.center(), kPurple) && !shows({187, 445}, kPurple);
        })) << "the feed never showed";
    }
    void click(ui::Point p) {
        moveTo(p);
        mouse({"click", "1"});
    }
    // The toolbar's left end, where no item sits, shows the bars' colour.
    bool toolbarShown() { return shows({layout_.toolbar.minX() + 4, layout_.toolbar.midY()}, kPurple); }

    static constexpr ui::Color kPurple{0.46, 0.43, 0.81, 1};
    test::ScratchDirectory scratch_, config_;
    std::string display_, windowId_;
    std::unique_ptr<ChildProcess> xvfb_, app_;
    TurnLayout layout_;
    int grabs_ = 0;
};

TEST_F(WindowTurnTest, TheMouseDrawsOnTheTurnScreenAndOpensTheColourPicker) {
    openFeed();
    click(layout_.newSketchButton.center());
    // A friend chosen on the session setup brings up the toolbar that starts the turn.
    ASSERT_TRUE(grabAtRest()) << "the session setup never came to rest";
    click(layout_.firstFriendRow.center());
    ASSERT_TRUE(eventually([&] { return toolbarShown(); })) << "choosing a friend did not show the toolbar";
    ASSERT_TRUE(grabAtRest());
    click(layout_.letsDrawButton.center());
    ASSERT_TRUE(eventually([&] { return shows(layout_.undoButton.center(), kPurple); }))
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

// A sketch of the feed opens its detail, whose comment bar is the toolbar;
// the back button returns to the feed, which hides it.
TEST_F(WindowTurnTest, ASketchOfTheFeedOpensAndBackReturns) {
    openFeed();
    click(layout_.firstSketchPicture.center());
    ASSERT_TRUE(eventually([&] { return toolbarShown(); })) << "the sketch detail never showed its comment bar";
    ASSERT_TRUE(grabAtRest());
    click(layout_.backButton.center());
    ASSERT_TRUE(eventually([&] {
        return !toolbarShown() && shows(layout_.newSketchButton.center(), kPurple);
    })) << "back did not return to the feed";
    app_->signal(SIGTERM);
    EXPECT_EQ(app_->wait(), 0) << app_->err();
}

// The user narrows the window: the screen takes the new size in points and
// the start screen's round Begin button stays centred in it.
TEST_F(WindowTurnTest, AResizedWindowResizesTheScreen) {
    ASSERT_TRUE(eventually([&] { return shows({187, 445}, kPurple); })) << "the start screen never showed";
    const ui::Point leftOfTheCentredButton{90, 445};
    ASSERT_FALSE(shows(leftOfTheCentredButton, kPurple)) << "the button already reaches left of its place";
    mouse({"windowsize", windowId_, "320", "568"});
    ASSERT_TRUE(eventually([&] {
        auto picture = grab();
        return picture && picture->pixelWidth() == 320 && picture->pixelHeight() == 568 &&
               test::nearColor(picture->colorAtPixel(90, 445), kPurple, 0.06) &&
               test::nearColor(picture->colorAtPixel(160, 445), kPurple, 0.06);
    })) << "the window did not show the start screen at 320 x 568";
    app_->signal(SIGTERM);
    EXPECT_EQ(app_->wait(), 0) << app_->err();
}

}  // namespace
