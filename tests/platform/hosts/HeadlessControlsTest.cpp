// Script commands on segmented controls and switches: tap-text taps a
// segment by its title, taps toggle a switch, and dumps show their values.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/controllers/ViewController.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Switch.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::HeadlessRunner;

class HeadlessControlsTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        auto screen = std::make_shared<ui::ViewController>();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(screen);
        // The frame spans x 40 to 280 and y 120 to 150. The covered-segment test places its cover
        // by these numbers, so change them together.
        segments = ui::SegmentedControl::create({40, 120, 240, 30});
        for (const char* title : {"Friends", "Public", "Nearby"})
            segments->insertSegmentWithTitle(title, segments->numberOfSegments(), false);
        // Done before the action is added, so that this first selection cannot put an entry in the
        // log.
        segments->setSelectedSegmentIndex(0);
        segments->setOutletName("inviteSwitch");
        segments->addAction([this](const auto&) { log.push_back("segment"); }, ui::ControlEvent::ValueChanged);
        toggle = ui::Switch::create({40, 200, 51, 31});
        toggle->setOutletName("notifySwitch");
        toggle->addAction([this](const auto&) { log.push_back("switch"); }, ui::ControlEvent::ValueChanged);
        screen->view()->addSubview(segments);
        screen->view()->addSubview(toggle);
    }

    int run(const std::string& text) {
        std::string error;
        auto script = ui::Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        // A failed EXPECT_TRUE lets the function go on, so the null script has to be caught here.
        if (!script) return -1;
        HeadlessRunner runner(out.path(), ToolkitEnvironment::sharedClock());
        const int status = runner.run(*script);
        lastError = runner.error();
        return status;
    }

    // The dumped view with `outlet`, searched depth first.
    static nlohmann::json findOutlet(const nlohmann::json& view, const std::string& outlet) {
        // The view itself is checked before its subviews, and the first match ends the search, so
        // outlet names must be unique on the screen.
        if (view.value("outlet", "") == outlet) return view;
        for (const auto& subview : view["subviews"])
            if (auto found = findOutlet(subview, outlet); !found.is_null()) return found;
        // Becomes a JSON null, which the loop above and the tests recognise with is_null().
        return nullptr;
    }

    // Reads the dump called `name` and searches from its root view. An outlet that is not there
    // gives null, not an exception.
    nlohmann::json dumped(const std::string& name, const std::string& outlet) const {
        std::ifstream in(out.path() / (name + ".json"));
        return findOutlet(nlohmann::json::parse(in)["root"], outlet);
    }

    test::ScratchDirectory out;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::SegmentedControl> segments;
    std::shared_ptr<ui::Switch> toggle;
    std::vector<std::string> log;
    std::string lastError;
};

TEST_F(HeadlessControlsTest, TapTextTapsTheSegmentWithThatTitle) {
    // The middle tap hits the segment already selected, so three taps make two log entries. No
    // settle is needed, because the selected index changes with the tap itself.
    ASSERT_EQ(run("tap-text Nearby\ndump third\ntap-text Nearby\ntap-text Public\ndump second\n"), HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_EQ(log, (std::vector<std::string>{"segment", "segment"})) << "the second tap on Nearby changed nothing";
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    const auto third = dumped("third", "inviteSwitch");
    ASSERT_FALSE(third.is_null());
    EXPECT_EQ(third["class"], "SegmentedControl");
    EXPECT_EQ(third["segments"], nlohmann::json::array({"Friends", "Public", "Nearby"}));
    // Segments count from 0 in the order they were inserted, so Nearby is 2 and Public is 1.
    EXPECT_EQ(third["selectedSegment"], 2);
    EXPECT_EQ(dumped("second", "inviteSwitch")["selectedSegment"], 1);
}

TEST_F(HeadlessControlsTest, TapsToggleASwitchAndTheDumpShowsIt) {
    // The first tap finds the switch by outlet, the second by position: its frame runs from (40,
    // 200) to (91, 231), so (65, 215) is close to the centre. Moving the switch in SetUp means
    // changing these coordinates.
    ASSERT_EQ(run("dump before\ntap-outlet notifySwitch\nsettle\ndump on\ntap 65 215\nsettle\ndump off\n"),
              HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_EQ(log, (std::vector<std::string>{"switch", "switch"}));
    EXPECT_EQ(dumped("before", "notifySwitch")["on"], false);
    EXPECT_EQ(dumped("on", "notifySwitch")["on"], true);
    EXPECT_EQ(dumped("off", "notifySwitch")["on"], false);
    EXPECT_EQ(dumped("off", "notifySwitch")["class"], "Switch");
}

TEST_F(HeadlessControlsTest, TapTextFailsOnACoveredSegment) {
    // The cover spans x 150 to 350 and y 110 to 160, which takes in the right end of the control.
    // With three equal segments Nearby lies at x 200 to 280, wholly beneath it.
    auto cover = ui::View::create({150, 110, 200, 50});
    // Added to the same superview after the control, so it lies above it and takes the touches
    // there.
    segments->superview()->addSubview(cover);
    EXPECT_EQ(run("tap-text Nearby\n"), HeadlessRunner::kExitBadCommand);
    EXPECT_NE(lastError.find("\"Nearby\" is covered"), std::string::npos) << lastError;
    // The command must fail before any touch reaches the control, so the selection sends no
    // action.
    EXPECT_TRUE(log.empty());
}

}  // namespace
