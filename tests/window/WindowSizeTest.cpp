// The window's pixels are the screen's backing store, one to one: points
// times the scale, lowered to what the display's usable area holds; and
// --frame-stats reports the moves of a drag. On a virtual X display; skipped,
// saying so, where Xvfb, xdotool or ImageMagick's import is missing.
#include <signal.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "support/Eventually.h"
#include "support/TenlinesWindow.h"
#include "support/ToolkitEnvironment.h"
#include "support/TurnLayout.h"
#include "support/VirtualDisplay.h"

namespace {

using test::TenlinesWindow;

struct SizeCase {
    const char* name;
    int displayWidth, displayHeight;
    std::vector<std::string> arguments;
    int width, height;       // the window's pixels
    std::string lowered;     // what stderr says of a lowered scale, or empty
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WindowSizeTest : public test::ToolkitTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, TheWindowIsTheScreensPointsTimesTheScale) {
    const SizeCase& c = GetParam();
    test::VirtualDisplay display(c.displayWidth, c.displayHeight);
    if (!display.problem().empty()) GTEST_SKIP() << "SKIPPED: " << display.problem();
    TenlinesWindow window(display, c.arguments, 375);
    ASSERT_EQ(window.problem(), "");
    const auto size = window.pixelSize();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    // What the window shows is the screen at that size: the round Begin
    // button of the start screen in its place, the picture the window's size.
    ASSERT_TRUE(test::eventually([&] { return window.shows({187, 445}, TenlinesWindow::kPurple); }))
        << "the start screen never showed where it lies at " << window.pixelsPerPoint() << " pixels a point";
    const auto picture = window.grab();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), c.width);
    EXPECT_EQ(picture->pixelHeight(), c.height);
    window.process().signal(SIGTERM);
    EXPECT_EQ(window.process().wait(), 0) << window.process().err();
    if (c.lowered.empty())
        EXPECT_EQ(window.process().err().find("scale lowered"), std::string::npos) << window.process().err();
    else
        EXPECT_NE(window.process().err().find(c.lowered), std::string::npos) << window.process().err();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSizeTest,
    ::testing::Values(
        SizeCase{"Scale1", 1200, 2100, {"--scale", "1"}, 375, 667, ""},
        SizeCase{"Scale2", 1200, 2100, {}, 750, 1334, ""},
        SizeCase{"Scale3", 1200, 2100, {"--scale", "3"}, 1125, 2001, ""},
        SizeCase{"OtherPoints", 1200, 2100, {"--scale", "3", "--size", "320x568"}, 960, 1704, ""},
        // 900 pixels hold 667 points at 1.349: the quarter below.
        SizeCase{"LoweredToAQuarter", 800, 900, {"--scale", "3"}, 469, 834,
                 "does not fit the display's usable area (800x900 pixels); scale lowered to 1.25 (469x834 pixels)"},
        SizeCase{"LoweredToOne", 500, 700, {}, 375, 667,
                 "does not fit the display's usable area (500x700 pixels); scale lowered to 1 (375x667 pixels)"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A drag that scrolls the feed: --frame-stats gives the median and the
// slowest time from a move to the present that showed it, over the moves.
TEST(WindowFrameStatsTest, ADragReportsTheMedianAndTheSlowestMove) {
    test::VirtualDisplay display(1200, 2100);
    if (!display.problem().empty()) GTEST_SKIP() << "SKIPPED: " << display.problem();
    test::ToolkitEnvironment::setUp();
    const auto layout = test::layOutTurn();
    TenlinesWindow window(display, {"--frame-stats"});
    ASSERT_EQ(window.problem(), "");
    ASSERT_EQ(window.openFeed(layout), "");
    const ui::Point start = layout.firstSketchPicture.center();
    std::vector<std::string> drag = window.moveWords(start);
    drag.insert(drag.end(), {"mousedown", "1"});
    constexpr int kMoves = 40;
    for (int move = 1; move <= kMoves; ++move) {
        const auto words = window.moveWords({start.x, start.y - 5 * move});
        drag.insert(drag.end(), words.begin(), words.end());
        drag.insert(drag.end(), {"sleep", "0.005"});
    }
    drag.insert(drag.end(), {"mouseup", "1"});
    ASSERT_TRUE(window.xdotool(drag));
    ASSERT_TRUE(window.grabAtRest());
    window.process().signal(SIGTERM);
    ASSERT_EQ(window.process().wait(), 0) << window.process().err();

    const std::string err = window.process().err();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(err, found, std::regex(R"(median ([0-9.]+) ms, slowest ([0-9.]+) ms over ([0-9]+) moves)")))
        << err;
    const double median = std::stod(found[1]), slowest = std::stod(found[2]);
    const int moves = std::stoi(found[3]);
    EXPECT_GT(median, 0);
    EXPECT_LE(median, slowest);
    // Each move counts, not only the first of a frame (three or so arrive
    // within one refresh); those before the feed starts to scroll may show
    // nothing and do not count.
    EXPECT_GT(moves, kMoves / 2) << err;
    EXPECT_LE(moves, kMoves) << err;
    EXPECT_NE(err.find("frames presented: "), std::string::npos) << err;
}

}  // namespace
