// Taps by outlet, by text and on the back button reach only what a finger
// could: a view inside a scroll view is scrolled into view first, and a view
// off screen or under another fails the script at its line.
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/NavigationController.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/lists/TableView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::HeadlessRunner;

// What a case builds on: the pushed screen's view, its stack, and buttons
// that count their taps.
struct Scene {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::NavigationController> navigation;
    // Shared by all buttons of the scene, so a case checks the total number of taps and not which
    // button got them.
    std::shared_ptr<int> taps = std::make_shared<int>(0);
    // Holds objects of any type that must outlive the function that arranged the scene.
    std::vector<std::shared_ptr<void>> kept;

    // A button titled "Go" at `frame` (in `parent`'s space) under `outlet`.
    std::shared_ptr<ui::Button> addButton(ui::View& parent, const ui::Rect& frame, const std::string& outlet) {
        auto button = ui::Button::create(frame);
        button->setTitle("Go", ui::ControlStateFlag::Normal);
        button->setOutletName(outlet);
        // The action holds the counter weakly and uses it without a check, so the scene must be
        // alive whenever a button is tapped. The fixture owns the scene for the whole test.
        button->addAction([taps = std::weak_ptr<int>(taps)](const auto&) { ++*taps.lock(); }, ui::ControlEvent::TouchUpInside);
        parent.addSubview(button);
        return button;
    }
    void addLabel(const ui::Rect& frame, const std::string& text) {
        auto label = std::make_shared<ui::Label>(frame);
        label->setText(text);
        view->addSubview(label);
    }
    // The cover is added last and so lies on top. It is a plain view, which is why the expected
    // messages name it as `View`.
    void addCover(ui::View& parent, const ui::Rect& frame) { parent.addSubview(ui::View::create(frame)); }
};

struct Case {
    const char* name;
    // Runs on the prepared scene before the script is parsed, and adds the views the case is
    // about.
    std::function<void(Scene&)> arrange;
    std::string script;
    int status;
    // Parts of the failure line; none when the script succeeds.
    std::vector<std::string> failure;
    int taps;
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name and not its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HeadlessTapReachTest : public test::ToolkitTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        auto log = std::make_shared<test::CallLog>();
        auto top = std::make_shared<ui::ViewController>();
        scene.navigation = ui::NavigationController::create(test::RecordingViewController::create("root", log));
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(scene.navigation);
        // A second controller on the stack is what gives the navigation bar a back button, which
        // the last case needs.
        scene.navigation->pushViewController(top, false);
        scene.view = top->view();
    }

    test::ScratchDirectory out;
    std::shared_ptr<ui::Window> window;
    Scene scene;
};

TEST_P(HeadlessTapReachTest, TapsWhatAFingerReachesAndFailsOtherwise) {
    const auto& c = GetParam();
    c.arrange(scene);
    std::string error;
    auto script = ui::Script::parse(c.script, error);
    ASSERT_TRUE(script) << error;
    HeadlessRunner runner(out.path(), ToolkitEnvironment::sharedClock());
    EXPECT_EQ(runner.run(*script), c.status) << runner.error();
    if (c.failure.empty()) {
        // A successful run must leave no message behind, so a case without failure parts checks
        // for that.
        EXPECT_EQ(runner.error(), "");
    }
    for (const auto& part : c.failure) EXPECT_NE(runner.error().find(part), std::string::npos) << runner.error();
    // For the failing cases this shows that the tap was held back, and not sent and then reported
    // as an error.
    EXPECT_EQ(*scene.taps, c.taps);
    // The root and the pushed screen make two. A tap that landed on the back button by mistake
    // would leave one.
    EXPECT_EQ(scene.navigation->viewControllers().size(), 2u) << "no back button was tapped";
}

// A table of 100 rows filling the screen, below a 200-point header holding
// a button under outlet "homeButton".
void tableWithButtonInHeader(Scene& scene) {
    auto table = ui::TableView::create(scene.view->bounds());
    auto rows = test::TableFixture::uniform({100}, 44);
    rows->attach(*table);
    // The header is 200 points high, so the case's scroll of 600 takes it and its button fully out
    // of view.
    auto header = ui::View::create({0, 0, table->bounds().width(), 200});
    scene.addButton(*header, {20, 20, 100, 44}, "homeButton");
    table->setTableHeaderView(header);
    scene.view->addSubview(table);
    // `rows` is local to this function, so the scene keeps it alive while the script uses the
    // table.
    scene.kept.push_back(rows);
}

const ui::Rect kButtonFrame{20, 100, 100, 44};

// The cases separate three outcomes. A view inside a scroll view is brought into sight and tapped,
// one that is off screen or covered fails with the reason, and one that is hidden or fully
// transparent is not found at all. Outlet, text and back button each have a covered case, so all
// three ways of tapping are checked for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessTapReachTest,
    ::testing::Values(
        Case{"a button in a header scrolled away is scrolled back and tapped", tableWithButtonInHeader,
             "scroll -600\ntap-outlet homeButton\n", HeadlessRunner::kExitOk, {}, 1},
        Case{"an outlet below the screen, in no scroll view",
             [](Scene& s) { s.addButton(*s.view, {20, 900, 100, 44}, "farButton"); }, "wait 0\ntap-outlet farButton\n",
             HeadlessRunner::kExitBadCommand, {"script line 2: tap-outlet", "\"farButton\" is off screen"}, 0},
        Case{"an outlet under another view",
             [](Scene& s) {
                 // The button spans x 20 to 120 and y 100 to 144. The cover spans x 0 to 200 and y
                 // 80 to 180, so no part of the button is left to touch.
                 s.addButton(*s.view, kButtonFrame, "goButton");
                 s.addCover(*s.view, {0, 80, 200, 100});
             },
             "tap-outlet goButton\n", HeadlessRunner::kExitBadCommand,
             {"script line 1: tap-outlet", "\"goButton\" is covered by View"}, 0},
        Case{"a title under another view",
             [](Scene& s) {
                 s.addButton(*s.view, kButtonFrame, "goButton");
                 s.addCover(*s.view, {0, 80, 200, 100});
             },
             "tap-text Go\n", HeadlessRunner::kExitBadCommand, {"script line 1: tap-text", "\"Go\" is covered by View"},
             0},
        Case{"a label over a button passes the tap to it",
             [](Scene& s) {
                 // The label spans x 40 to 100 and y 110 to 130, wholly inside the button. The tap
                 // aimed at the label therefore lands on the button beneath, which counts it.
                 s.addButton(*s.view, kButtonFrame, "goButton");
                 s.addLabel({40, 110, 60, 20}, "Start");
             },
             "tap-text Start\n", HeadlessRunner::kExitOk, {}, 1},
        Case{"a label right of the screen", [](Scene& s) { s.addLabel({500, 100, 60, 20}, "Far"); }, "tap-text Far\n",
             HeadlessRunner::kExitBadCommand, {"script line 1: tap-text", "\"Far\" is off screen"}, 0},
        Case{"a hidden button is no candidate",
             [](Scene& s) { s.addButton(*s.view, kButtonFrame, "goButton")->setHidden(true); }, "tap-text Go\n",
             HeadlessRunner::kExitBadCommand, {"no visible view shows \"Go\""}, 0},
        Case{"a transparent button is no candidate",
             [](Scene& s) { s.addButton(*s.view, kButtonFrame, "goButton")->setAlpha(0); }, "tap-text Go\n",
             HeadlessRunner::kExitBadCommand, {"no visible view shows \"Go\""}, 0},
        Case{"a back button under another view",
             [](Scene& s) { s.addCover(*s.navigation->view(), {0, 0, 375, 80}); }, "back\n",
             HeadlessRunner::kExitBadCommand, {"script line 1: back", "the back button is covered by View"}, 0}),
    [](const auto& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "a title under another
        // view" becomes "a_title_under_another_view". Names must still differ after this. The cast
        // is needed because `isalnum` is undefined for negative values.
        for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
