// Script commands that reach the navigation bar, bar button items and
// presented screens, run in this process against screens made here.
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/PopoverPresentationController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;

// A screen whose bar button item presents an alert.
class AskingScreen : public RecordingViewController {
public:
    AskingScreen(std::shared_ptr<CallLog> log) : RecordingViewController("asking", log), log_(log) {
        // No shared_ptr to the screen exists while its constructor runs, so the item starts
        // without a target. SetUp sets the target once make_shared has returned; until then a tap
        // on the item has no screen to reach.
        auto ask = std::make_shared<ui::BarButtonItem>(ui::BarButtonItem::Kind::Plain, "Finish", std::weak_ptr<ui::Object>(),
                                                       "ask:");
        // This is the name the `tap-outlet finishItem` scripts look for.
        ask->setOutletName("finishItem");
        navigationItem()->setRightBarButtonItems({ask});
    }
    // The sender is not used, so a test may also call this directly with null to bring up the
    // alert.
    void ask(const std::shared_ptr<ui::Object>&) {
        auto alert = ui::AlertController::alertControllerWithTitle("Heads up!", "Are you sure you're done?",
                                                                   ui::AlertControllerStyle::Alert);
        // The handler keeps its own shared_ptr to the log instead of `this`, so it does not depend
        // on the screen still being alive when the button is tapped.
        alert->addAction(ui::AlertAction::actionWithTitle("Yep!", ui::AlertActionStyle::Default,
                                                          [log = log_](const ui::AlertAction&) { log->push_back("yep"); }));
        // Having no handler, this action leaves no trace in the log: an empty log after the alert
        // has closed means that "Yep!" did not run.
        alert->addAction(ui::AlertAction::actionWithTitle("Nope!", ui::AlertActionStyle::Default));
        presentViewController(alert, true);
    }
    // front() needs at least one item; the constructor puts in exactly one.
    std::shared_ptr<ui::BarButtonItem> item() const { return navigationItem()->rightBarButtonItems().front(); }

private:
    std::shared_ptr<CallLog> log_;
};

// Each test starts with a screen window holding a navigation stack of `root` and, on top of it,
// `asking`. Scripts go through run(), which drives these live screens, so a test can arrange them
// directly before a script and look at them after it. What a script dumps lands in the scratch
// folder `out`, where dump() reads it back.
class HeadlessCommandsTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The bar button item knows its action just as the string "ask:"; registering the class
        // ties that name to the method. The tests also ask the registry for the class's name.
        ui::ClassBuilder<AskingScreen>().action("ask:", &AskingScreen::ask).add();
        root = RecordingViewController::create("root", log);
        asking = std::make_shared<AskingScreen>(log);
        // This completes the item made in the constructor. The target is passed around as a
        // weak_ptr there, so the fixture's own `asking` pointer is what surely keeps the screen
        // alive.
        asking->item()->setTarget(asking);
        navigation = ui::NavigationController::create(root);
        window = ToolkitEnvironment::makeScreenWindow();
        window->setRootViewController(navigation);
        navigation->pushViewController(asking, false);
        // The push has already logged appearance calls. Dropping them lets a test compare the
        // whole log with what its script caused.
        log->clear();
    }

    // Runs `text` as a script; returns the exit status.
    int run(const std::string& text) {
        std::string error;
        auto script = ui::Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        // EXPECT_TRUE records a failure but does not leave the function, so this return keeps a
        // script that did not parse from being dereferenced below.
        if (!script) return -1;
        // Every call makes a new runner while the screens stay as they are. A second script
        // therefore goes on from where the first ended, but its lines count from 1 again.
        ui::HeadlessRunner runner(out.path(), ToolkitEnvironment::sharedClock());
        int status = runner.run(*script);
        // The message is copied out because the runner ends with this function, and the tests
        // print it after that.
        lastError = runner.error();
        return status;
    }

    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(out.path() / (name + ".json"));
        // If the script wrote no such file, parsing the unopened stream throws, which fails the
        // test.
        return nlohmann::json::parse(in);
    }

    // Made with the fixture itself, so it is there when SetUp hands it to both screens.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingViewController> root;
    std::shared_ptr<AskingScreen> asking;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
    test::ScratchDirectory out;
    std::string lastError;
};

TEST_F(HeadlessCommandsTest, BackTapsTheBackButton) {
    ASSERT_EQ(run("back\nsettle\n"), ui::HeadlessRunner::kExitOk) << lastError;
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // Both "will" calls come before both "did" calls, and within each pair the leaving screen
    // comes first. The comparison is of the whole log, so an extra or repeated call fails too.
    EXPECT_EQ(*log, (CallLog{"asking viewWillDisappear", "root viewWillAppear",
                             "asking viewDidDisappear", "root viewDidAppear"}));

    EXPECT_EQ(run("back\n"), ui::HeadlessRunner::kExitBadCommand) << "the root shows no back button";
    EXPECT_NE(lastError.find("script line 1: back"), std::string::npos) << lastError;
    EXPECT_NE(lastError.find("no back button"), std::string::npos) << lastError;
}

TEST_F(HeadlessCommandsTest, TapTextReachesBarButtonItemsAndAlertButtons) {
    // The first tap has to find an item in the navigation bar, the second a button in the alert it
    // brought up. Each `settle` comes before the dump or tap that relies on the new state.
    ASSERT_EQ(run("tap-text Finish\nsettle\ndump asked\ntap-text Yep!\nsettle\ndump answered\n"),
              ui::HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_EQ(*log, CallLog{"yep"});
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // The names come from the class registry, the same naming the dump is expected to use, so they
    // are not spelled out here.
    const std::string screen = ui::StringFromClass<RecordingViewController>(),
                      asker = ui::StringFromClass<AskingScreen>();
    auto asked = dump("asked");
    // The stack is listed from the bottom up, and the alert appears under "presented" and not as a
    // third entry of the stack.
    EXPECT_EQ(asked["stack"], nlohmann::json::array({screen, asker}));
    EXPECT_EQ(asked["presented"], nlohmann::json::array({"AlertController"}));
    EXPECT_EQ(dump("answered")["presented"], nlohmann::json::array());
}

// `key` takes the window's key path: Escape is "Nope!", the alert's action
// that only closes it; a key nothing answers does nothing.
TEST_F(HeadlessCommandsTest, KeyEscapeClosesTheAlertAsItsClosingAction) {
    // ctrl+z and return are sent while the alert is up, and the first dump comes after both, so it
    // shows that neither of them closed it.
    ASSERT_EQ(run("tap-text Finish\nsettle\nkey ctrl+z\nkey return\ndump asked\nkey escape\nsettle\ndump closed\n"),
              ui::HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_EQ(dump("asked")["presented"], nlohmann::json::array({"AlertController"}));
    EXPECT_EQ(dump("closed")["presented"], nlohmann::json::array());
    EXPECT_TRUE(log->empty()) << "Yep! was not chosen";
    // Escape closed the alert alone; it did not also go back to `root`.
    EXPECT_EQ(navigation->topViewController(), asking);
}

TEST_F(HeadlessCommandsTest, KeyReturnAndTabReachTheEditedField) {
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 250, 30));
    field->setOutletName("commentField");
    int sent = 0;
    // Return in the field fires this control event, so the count tells how many Return keys
    // reached it.
    field->addAction([&](const std::shared_ptr<ui::Object>&) { ++sent; }, ui::ControlEvent::PrimaryActionTriggered);
    asking->setToolbarItems({ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withCustomView(field)});
    // The toolbar starts out hidden, so it is shown here, without animation, before the script has
    // to find the field in it.
    navigation->setToolbarHidden(false, false);
    ASSERT_EQ(run("tap-outlet commentField\ntype Nice\nkey return\nkey tab\nkey return\n"), ui::HeadlessRunner::kExitOk)
        << lastError;
    // The first Return makes it 1. Tab then moves on from the field and, finding no other, comes
    // back to it, so the second Return makes it 2; had Tab dropped the focus, the count would have
    // stayed at 1.
    EXPECT_EQ(sent, 2);
    EXPECT_TRUE(field->isFirstResponder()) << "Tab with one field keeps it";
    // The tests share one process, so the field stops editing here rather than during the
    // teardown.
    field->resignFirstResponder();
}

TEST_F(HeadlessCommandsTest, TapOutletReachesABarButtonItemByItsOutlet) {
    ASSERT_EQ(run("tap-outlet finishItem\nsettle\n"), ui::HeadlessRunner::kExitOk) << lastError;
    // The cast gives null both when nothing is presented and when something other than an alert
    // is, so this one check covers both.
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(navigation->presentedViewController()));
    // The item is still in the navigation bar under the alert, yet the search must not go down to
    // it.
    EXPECT_EQ(run("tap-outlet finishItem\n"), ui::HeadlessRunner::kExitBadCommand)
        << "the alert is the top screen now, and it has no such outlet";
}

TEST_F(HeadlessCommandsTest, TapOutletAndTypeReachAFieldInTheToolbar) {
    auto field = std::make_shared<ui::TextField>(ui::Rect(0, 0, 250, 30));
    field->setOutletName("commentField");
    asking->setToolbarItems({ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withCustomView(field)});
    navigation->setToolbarHidden(false, false);
    // `type` takes the rest of its line as one text, so the space in "Nice one" is typed too.
    ASSERT_EQ(run("tap-outlet commentField\ntype Nice one\nsettle\ndump typed\n"), ui::HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "Nice one");
    // The quotes are part of the search, so the text has to stand in the tree as a JSON string of
    // its own.
    EXPECT_NE(dump("typed").dump().find("\"Nice one\""), std::string::npos) << "the dump shows the field's text";
    field->resignFirstResponder();
}

TEST_F(HeadlessCommandsTest, TheDumpListsAPopoverAboveTheStack) {
    auto content = RecordingViewController::create("content", log);
    content->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    content->popoverPresentationController()->setBarButtonItem(asking->item());
    // Shown without animation, so the script can dump at once with no `settle` before it.
    asking->presentViewController(content, false);
    ASSERT_EQ(run("dump popover\n"), ui::HeadlessRunner::kExitOk) << lastError;
    // Without a delegate on a phone screen the popover shows full screen; it is listed either way.
    EXPECT_EQ(dump("popover")["presented"], nlohmann::json::array({ui::StringFromClass<RecordingViewController>()}));
}

// The outlet names (or classes) of the dumped views that say they are first responder.
std::vector<std::string> firstResponders(const nlohmann::json& view) {
    // The walk puts a view before its subviews and keeps on after a match, so a tree that wrongly
    // marks two views gives two names and fails the comparison.
    std::vector<std::string> found;
    // The mark counts by being there, whatever its value. A view without an outlet name is listed
    // by its class, so an unexpected responder can still be recognised in a failure message.
    if (view.contains("firstResponder")) found.push_back(view.value("outlet", view.value("class", "")));
    // Each dumped view must have a "subviews" key, since [] on a const json must not be given a
    // key that is missing.
    for (const auto& subview : view["subviews"])
        for (const auto& name : firstResponders(subview)) found.push_back(name);
    return found;
}

TEST_F(HeadlessCommandsTest, TheDumpMarksTheFirstResponder) {
    auto field = std::make_shared<ui::TextField>(ui::Rect{20, 100, 200, 30});
    field->setOutletName("nameField");
    asking->view()->addSubview(field);
    // The dump before the tap shows that the mark comes from editing and is not there from the
    // start.
    ASSERT_EQ(run("dump before\ntap-outlet nameField\nsettle\ndump editing\n"), ui::HeadlessRunner::kExitOk)
        << lastError;
    EXPECT_EQ(firstResponders(dump("before")["root"]), std::vector<std::string>{});
    EXPECT_EQ(firstResponders(dump("editing")["root"]), std::vector<std::string>{"nameField"});
}

TEST_F(HeadlessCommandsTest, TheDumpTellsWhetherTheTopStacksToolbarIsHidden) {
    // The cases run in order on the same screens and build on one another: the third hides the
    // toolbar the second has shown. The alert comes last because it stays up.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<bool> toolbarHidden;  // none: the key is left out
    };
    const std::vector<Case> cases{
        {"as made", [] {}, true},
        {"asked for", [&] { navigation->setToolbarHidden(false, true); }, false},
        {"hidden again", [&] { navigation->setToolbarHidden(true, false); }, true},
        // The alert on top belongs to no navigation stack.
        {"under an alert", [&] { asking->ask(nullptr); }, std::nullopt},
    };
    for (const auto& c : cases) {
        c.arrange();
        // There is no `settle`, so the case that shows the toolbar with animation expects the new
        // state as soon as it was asked for.
        ASSERT_EQ(run("dump toolbar\n"), ui::HeadlessRunner::kExitOk) << lastError;
        const auto tree = dump("toolbar");
        // The fallback is the opposite of what is expected, so a missing key fails as a wrong one
        // does: where true is expected, value() returns false for a tree without the key.
        if (c.toolbarHidden) EXPECT_EQ(tree.value("toolbarHidden", !*c.toolbarHidden), *c.toolbarHidden) << c.name;
        else EXPECT_FALSE(tree.contains("toolbarHidden")) << c.name;
    }
}

}  // namespace
