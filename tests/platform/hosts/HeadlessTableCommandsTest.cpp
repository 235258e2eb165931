// The script commands that reach tables and grids, run in this process
// against a table or grid screen on the virtual clock.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/controllers/CollectionViewController.h"
#include "platform/controllers/TableViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/lists/RefreshControl.h"
#include "platform/views/Window.h"
#include "support/GridFixture.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::HeadlessRunner;
using ui::IndexPath;

// Counts value-changed actions.
class PullCounter : public ui::Object {
public:
    int pulls = 0;
    // The sender is ignored. `SetUp` registers this method under the name "refreshed:", and
    // `addTarget` names it by that string.
    void refreshed(const std::shared_ptr<ui::Object>&) { ++pulls; }
};

// Each test puts a screen on `window`, drives it with `run` and then checks the live views, the
// files in `out` or the text in `failure`. The screen and the clock outlast each `run`, so a test
// can split its script and check the state in between.
class HeadlessTableCommandsTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::ClassBuilder<PullCounter>().action("refreshed:", &PullCounter::refreshed).add();
        window = ToolkitEnvironment::makeScreenWindow();
    }

    // A table screen of 100 rows of 44 points on the window.
    void showTable() {
        auto controller = std::make_shared<ui::TableViewController>();
        table = controller->tableView();
        fixture = test::TableFixture::uniform({100}, 44);
        fixture->attach(*table);
        window->setRootViewController(controller);
        screen = controller;
    }

    // Runs `text` as a script; returns the exit status.
    int run(const std::string& text) {
        // Each call parses its own script and makes a new runner, so line numbers in error
        // messages start again at 1.
        std::string error;
        auto script = ui::Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        // `EXPECT_TRUE` lets the function go on, and `ASSERT_TRUE` can't be used where a value is
        // returned, so this return keeps a null script from being dereferenced.
        if (!script) return -1;
        // The runner shares the run loop's clock, which the environment owns.
        std::shared_ptr<ui::VirtualClock> clock(std::shared_ptr<void>(), &ToolkitEnvironment::clock());
        HeadlessRunner runner(out.path(), clock);
        int status = runner.run(*script);
        // The message is copied out because the runner ends with this call. Each run replaces the
        // text of the one before.
        failure = runner.error();
        return status;
    }

    // Reads what a `dump name` command wrote to `out`. If the file is missing, the parse throws
    // and the test fails.
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(out.path() / (name + ".json"));
        return nlohmann::json::parse(in);
    }

    test::ScratchDirectory out;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<test::TableFixture> fixture;
    std::string failure;
};

TEST_F(HeadlessTableCommandsTest, TapRowScrollsTheRowIntoViewAndTapsIt) {
    showTable();
    ASSERT_EQ(run("tap-row 0 30\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(fixture->reports, (std::vector<std::string>{"select 0 30"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 30}));
    // Row 30 spans 1320 to 1364 points. The two checks below allow any offset that shows all of
    // it, since the exact one depends on the table's height.
    const double top = table->contentOffset().y;
    EXPECT_LE(top, 30 * 44) << "the whole row is on show";
    EXPECT_GE(top + table->bounds().height(), 31 * 44);

    // Row 2 starts at 88 points, above what is now on show, so the table moves back until that
    // row's top edge meets its own.
    ASSERT_EQ(run("tap-row 0 2\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(fixture->reports.back(), "select 0 2");
    EXPECT_EQ(table->contentOffset().y, 2 * 44) << "scrolled back just enough";
}

TEST_F(HeadlessTableCommandsTest, TapRowOfARowThatIsNotThereFails) {
    showTable();
    EXPECT_EQ(run("wait 0\ntap-row 0 100\n"), HeadlessRunner::kExitBadCommand);
    EXPECT_NE(failure.find("script line 2"), std::string::npos) << failure;
    EXPECT_NE(failure.find("no row 0 100"), std::string::npos) << failure;
    EXPECT_EQ(run("tap-row 1 0\n"), HeadlessRunner::kExitBadCommand);
    // This is the largest 32-bit signed integer, so the row lookup has to refuse it without adding
    // to it.
    EXPECT_EQ(run("tap-row 2147483647 2147483647\n"), HeadlessRunner::kExitBadCommand);
    EXPECT_NE(failure.find("no row 2147483647 2147483647"), std::string::npos) << failure;
    EXPECT_TRUE(fixture->reports.empty());
}

// A row number no index can hold is a bad command like any missing row.
TEST_F(HeadlessTableCommandsTest, ScrollDragsWithAFinger) {
    showTable();
    ASSERT_EQ(run("scroll -300\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(table->contentOffset().y, 300) << "a finger moving up shows later rows";
    // A finger moving down takes the offset back: 300 - 120 = 180.
    ASSERT_EQ(run("scroll 120\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(table->contentOffset().y, 180);
    EXPECT_TRUE(fixture->reports.empty()) << "a drag selects nothing";
    // Past the top the table bounces back once the clock moves on.
    ASSERT_EQ(run("scroll 500\nsettle\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(table->contentOffset().y, 0);
    // The offset is already 0 above; this checks that the presented position has arrived there
    // too, with no bounce still under way.
    EXPECT_EQ(table->presentationBoundsOrigin().y, 0);
}

// However far a scroll goes (the script allows 100,000 points), the table
// comes back to the end it went past.
TEST_F(HeadlessTableCommandsTest, AScrollFarPastAnEndBouncesBackToIt) {
    showTable();
    // The content is only 100 x 44 = 4400 points high, so this drag runs far beyond the last row.
    ASSERT_EQ(run("scroll -100000\nsettle\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(table->contentOffset().y, table->contentSize().height - table->bounds().height());
    ASSERT_EQ(run("scroll 100000\nsettle\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(fixture->reports.empty()) << "a drag selects nothing";
}

TEST_F(HeadlessTableCommandsTest, PullFiresTheRefreshControlFromAnywhere) {
    showTable();
    auto control = ui::RefreshControl::create();
    table->setRefreshControl(control);
    auto counter = std::make_shared<PullCounter>();
    control->addTarget(counter, "refreshed:", ui::ControlEvent::ValueChanged);
    // The scroll first takes the table away from its top, so `pull` has to work from further down
    // the content.
    ASSERT_EQ(run("scroll -500\npull\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(counter->pulls, 1);
    EXPECT_TRUE(control->isRefreshing());
    // Refreshing has to end before the control can be pulled afresh. The `settle` then lets the
    // table come to rest, and the second pull brings the count to 2.
    control->endRefreshing();
    ASSERT_EQ(run("settle\npull\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(counter->pulls, 2);
}

// Half-point samples of `region` (points) of a screenshot at scale 2 that are not white.
int greyPoints(const std::filesystem::path& png, const ui::Rect& region) {
    std::ifstream in(png, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Giving the screen's scale makes the image measure in points, so `region` can use the same
    // coordinates as the views.
    auto shot = ui::Image::imageWithData(bytes.str(), ToolkitEnvironment::kScreenScale);
    EXPECT_TRUE(shot) << png;
    // -1 fails both kinds of check the callers make, "greater than 0" and "equal to 0".
    if (!shot) return -1;
    int count = 0;
    // Half a point is one pixel at scale 2, and the far edges are left out. A region of 26 x 40
    // points gives 52 x 80 = 4160 samples.
    for (double x = region.minX(); x < region.maxX(); x += 0.5)
        for (double y = region.minY(); y < region.maxY(); y += 0.5)
            if (!test::nearColor(test::colorAtPoint(*shot, {x, y}), ui::Color::whiteColor(), 0.1)) ++count;
    return count;
}

TEST_F(HeadlessTableCommandsTest, ScreenshotsShowTheSpinnerFollowingThePullAndTurning) {
    showTable();
    // `greyPoints` counts whatever isn't white, so the background must be white for the count to
    // be the spinner's alone.
    table->setBackgroundColor(ui::Color::whiteColor());
    auto control = ui::RefreshControl::create();
    control->setShowsPullProgress(true);
    table->setRefreshControl(control);
    // A finger holds the content 40 points down (half its travel), then lets
    // go; a pull then refreshes and the spinner turns a quarter and a whole turn on.
    ASSERT_EQ(run("down 187 300\nmove 187 320\nmove 187 380\nscreenshot held\nup 187 380\nsettle\n"
                  "pull\nwait 0.5\nscreenshot a\nwait 0.25\nscreenshot b\nwait 0.75\nscreenshot c\n"),
              HeadlessRunner::kExitOk)
        << failure;
    ASSERT_TRUE(control->isRefreshing());
    const auto file = [&](const std::string& name) { return out.path() / (name + ".png"); };
    // The spinner's middle is at x 187.5; held, the band shows from 0 to 40.
    EXPECT_GT(greyPoints(file("held"), {189, 0, 26, 40}), 0) << "the first spokes, right of the top";
    // The two regions stop 1.5 points short of the middle on either side, which keeps a spoke
    // pointing straight up out of both counts.
    EXPECT_EQ(greyPoints(file("held"), {160, 0, 26, 40}), 0) << "none left of it yet";
    const ui::Rect band{160, 0, 55, ui::RefreshControl::kHeight};
    EXPECT_GT(greyPoints(file("a"), band), 150) << "the whole ring while refreshing";
    auto pixels = [&](const std::string& name) {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return ui::Image::imageWithData(bytes.str());
    };
    auto a = pixels("a"), b = pixels("b"), c = pixels("c");
    // The comparisons below dereference all three images, so the test stops here if one didn't
    // load.
    ASSERT_TRUE(a && b && c);
    EXPECT_GT(test::differingPixels(*a, *b), 0) << "turned on in a quarter of a second of the clock";
    EXPECT_EQ(test::differingPixels(*a, *c), 0) << "back where it was a second later";
    control->endRefreshing();
    // No `wait` or `settle` comes first, so the spinner has to be gone without further time on the
    // clock.
    ASSERT_EQ(run("screenshot ended\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(greyPoints(file("ended"), {160, 0, 55, 40}), 0) << "gone when refreshing ends";
}

TEST_F(HeadlessTableCommandsTest, PullWithoutARefreshControlFails) {
    showTable();
    // The table is there and only the control is missing, so the message differs from the one for
    // a screen with no table at all.
    EXPECT_EQ(run("pull\n"), HeadlessRunner::kExitBadCommand);
    EXPECT_NE(failure.find("no refresh control"), std::string::npos) << failure;
}

TEST_F(HeadlessTableCommandsTest, ScreensWithoutATableOrGridRefuseTheCommands) {
    window->setRootViewController(std::make_shared<ui::ViewController>());
    // The list holds plain character pointers. Declaring `command` as a string is what lets `+`
    // append the newline.
    for (const std::string command : {"tap-row 0 0", "scroll -40", "pull"}) {
        EXPECT_EQ(run(command + "\n"), HeadlessRunner::kExitBadCommand) << command;
        EXPECT_NE(failure.find("no table or grid"), std::string::npos) << failure;
    }
}

TEST_F(HeadlessTableCommandsTest, TapRowTapsAGridsItem) {
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {100, 100};
    auto controller = std::make_shared<ui::CollectionViewController>(layout);
    auto grid = controller->collectionView();
    auto items = std::make_shared<test::GridFixture>(std::vector<std::int64_t>{60});
    items->attach(*grid);
    window->setRootViewController(controller);
    ASSERT_EQ(run("tap-row 0 40\n"), HeadlessRunner::kExitOk) << failure;
    EXPECT_EQ(items->reports, (std::vector<std::string>{"select 0 40"}));
    EXPECT_GT(grid->contentOffset().y, 0) << "item 40 lies below the first screen";
    // The 60 items are numbered 0 to 59, so 60 is the first missing one. On a grid the message
    // says "item" where a table's says "row".
    EXPECT_EQ(run("tap-row 0 60\n"), HeadlessRunner::kExitBadCommand);
    EXPECT_NE(failure.find("no item 0 60"), std::string::npos) << failure;
}

// The table node of a dumped view tree.
const nlohmann::json* findTable(const nlohmann::json& view) {
    // Searches depth first and returns a pointer into the caller's JSON, so the caller must keep
    // the parsed tree alive while it uses the result.
    if (view.value("class", "") == "TableView") return &view;
    // Indexing a const JSON object needs the key to exist, so every dumped view must carry
    // "subviews", even if the list is empty.
    for (const auto& subview : view["subviews"])
        if (const auto* found = findTable(subview)) return found;
    return nullptr;
}

// The text of the first label under a dumped view.
std::string firstText(const nlohmann::json& view) {
    if (view.contains("text")) return view["text"];
    // A label with empty text counts as nothing found, and the search moves on to the next
    // subview.
    for (const auto& subview : view["subviews"])
        if (auto text = firstText(subview); !text.empty()) return text;
    return "";
}

TEST_F(HeadlessTableCommandsTest, DumpedCellsGiveTheirIndexPaths) {
    showTable();
    ASSERT_EQ(run("scroll -500\ndump table\n"), HeadlessRunner::kExitOk) << failure;
    // The tree is kept in a variable because `node` points into it.
    const auto tree = dump("table");
    const auto* node = findTable(tree["root"]);
    ASSERT_TRUE(node);
    auto paths = nlohmann::json::array();
    for (const auto& subview : (*node)["subviews"]) {
        if (subview.value("class", "") != "TableViewCell") continue;
        ASSERT_TRUE(subview.contains("indexPath")) << subview.dump();
        const auto& path = subview["indexPath"];
        // The fixture's rows show "S.R".
        EXPECT_EQ(firstText(subview), std::to_string(path[0].get<int>()) + "." + std::to_string(path[1].get<int>()));
        paths.push_back(path);
    }
    // Subviews needn't come in row order. JSON arrays compare element by element, so sorting puts
    // the paths in order of section, then row.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (*node)["visibleRows"]) << "every row on show, and only those";
    // An offset of 500 lies in row 11, as 500 / 44 is about 11.4.
    EXPECT_GT(paths.front()[1].get<int>(), 0) << "the scroll moved past the first rows";
}

TEST_F(HeadlessTableCommandsTest, DumpedGridCellsGiveTheirItems) {
    ui::CollectionViewFlowLayout layout;
    layout.itemSize = {100, 100};
    auto controller = std::make_shared<ui::CollectionViewController>(layout);
    auto items = std::make_shared<test::GridFixture>(std::vector<std::int64_t>{60});
    items->attach(*controller->collectionView());
    window->setRootViewController(controller);
    ASSERT_EQ(run("scroll -300\ndump grid\n"), HeadlessRunner::kExitOk) << failure;
    int cells = 0;
    // The visitor calls itself, which a lambda held in `auto` couldn't do by name, hence the
    // `std::function`.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& view) {
        if (view.value("class", "") == "CollectionViewCell") {
            ++cells;
            // The fixture tags each item 100 x section + item.
            const int tag = view["tag"];
            // Tag 12 gives [0, 12]. Splitting the tag this way holds only while a section has at
            // most 100 items; here it has 60.
            EXPECT_EQ(view["indexPath"], nlohmann::json::array({tag / 100, tag % 100}));
        }
        for (const auto& subview : view["subviews"]) visit(subview);
    };
    visit(dump("grid")["root"]);
    // Without this the test would pass on a dump with no cells, since the checks above run only
    // inside cells.
    EXPECT_GT(cells, 0);
}

TEST_F(HeadlessTableCommandsTest, ADumpDescribesTheTable) {
    showTable();
    // The scroll follows the tap, so the dump must still report row 12 as selected after the table
    // has moved.
    ASSERT_EQ(run("tap-row 0 12\nscroll -100\ndump table\n"), HeadlessRunner::kExitOk) << failure;
    const auto tree = dump("table");
    const auto* node = findTable(tree["root"]);
    ASSERT_TRUE(node);
    EXPECT_EQ((*node)["style"], "plain");
    EXPECT_EQ((*node)["sections"], nlohmann::json::parse(R"([{"title": null, "rows": 100}])"));
    EXPECT_EQ((*node)["selectedRows"], nlohmann::json::parse("[[0, 12]]"));
    const double offset = (*node)["contentOffset"][1];
    EXPECT_EQ(offset, table->contentOffset().y);
    const auto& visible = (*node)["visibleRows"];
    ASSERT_FALSE(visible.empty());
    // The cast drops the fraction, giving the row that the top edge cuts through: an offset of 100
    // gives 100 / 44 = 2.27, so row 2.
    EXPECT_EQ(visible.front(), nlohmann::json::parse("[0, " + std::to_string(static_cast<int>(offset / 44)) + "]"));
    // The rows themselves appear among the table's subviews, with their text.
    int selectedCells = 0;
    for (const auto& subview : (*node)["subviews"])
        if (subview.value("class", "") == "TableViewCell" && subview.value("selected", false)) ++selectedCells;
    // Row 12 must still be on show after the scroll, and no other cell may be marked as selected.
    EXPECT_EQ(selectedCells, 1);
}

}  // namespace
