/*
 * Checks that performing a ReplacementSegue swaps the source screen for the destination within a
 * navigation stack, once on stacks built by hand and once through a storyboard that names the
 * class. The fixture hands out recording screens by name, and they share one log, so a test can
 * compare stacks as lists of names and see which screens were touched. Transitions take time:
 * checks made before settle() see the change under way, those after it see the end state.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ReplacementSegue.h"
#include "platform/controllers/NavigationController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;

// The cast result is used unchecked, so this is only for stacks made up wholly of
// RecordingViewControllers.
std::vector<std::string> names(const std::vector<std::shared_ptr<ui::ViewController>>& controllers) {
    std::vector<std::string> list;
    for (const auto& c : controllers) list.push_back(std::dynamic_pointer_cast<RecordingViewController>(c)->name());
    return list;
}

class ReplacementSegueTest : public test::ToolkitTest {
protected:
    // Asking twice for a name gives the same object until the list is cleared, so the expectations
    // can compare pointers with what was put on the stack.
    std::shared_ptr<RecordingViewController> screen(const std::string& name) {
        for (const auto& made : screens)
            if (made->name() == name) return made;
        screens.push_back(RecordingViewController::create(name, log));
        return screens.back();
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::vector<std::shared_ptr<RecordingViewController>> screens;
};

TEST_F(ReplacementSegueTest, TheDestinationTakesTheSourcesPlaceAndBackSkipsTheSource) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::string backLeadsTo;
    };
    // In the first case the source is on top, so back leads past it to "a". In the second it lies
    // under "b", which stays on top, and back leads to the "d" that took its place.
    for (const Case& c : {Case{{"a", "s"}, {"a", "d"}, "a"}, Case{{"a", "s", "b"}, {"a", "d", "b"}, "d"}}) {
        SCOPED_TRACE(c.before.size());
        // Forgetting the screens gives the next case new ones with unloaded views; they still
        // write to the same log.
        screens.clear();
        auto window = ToolkitEnvironment::makeScreenWindow();
        auto navigation = ui::NavigationController::create(screen("a"));
        window->setRootViewController(navigation);
        std::vector<std::shared_ptr<ui::ViewController>> stack;
        for (const auto& name : c.before) stack.push_back(screen(name));
        navigation->setViewControllers(stack, false);
        const auto topBefore = navigation->topViewController();
        // Dropping the entries from building the stack means that whatever is logged from here on
        // comes from the segue.
        log->clear();

        ReplacementSegue segue("replace", screen("s"), screen("d"));
        segue.perform();
        EXPECT_EQ(names(navigation->viewControllers()), c.after);
        if (topBefore == screen("s")) {
            EXPECT_EQ(log->front(), "d viewDidLoad");
            // Halfway through the transition the left edge is still right of 0, which a swap
            // without a slide would fail.
            ToolkitEnvironment::advance(ui::NavigationController::kTransitionDuration / 2);
            EXPECT_GT(screen("d")->view()->presentationFrame().minX(), 0) << "the destination slides in";
        } else {
            EXPECT_TRUE(log->empty()) << "the top screen stays as it is";
        }
        ASSERT_TRUE(ToolkitEnvironment::settle());
        EXPECT_EQ(screen("s")->navigationController(), nullptr) << "the source left the stack";
        EXPECT_EQ(screen("s")->view()->window(), nullptr);

        ToolkitEnvironment::tap(*navigation->navigationBar()->backButton());
        ASSERT_TRUE(ToolkitEnvironment::settle());
        EXPECT_EQ(navigation->topViewController(), screen(c.backLeadsTo));
        ToolkitEnvironment::removeAllWindows();
    }
}

TEST_F(ReplacementSegueTest, TheTemplateNamesItForACustomSegue) {
    test::ScratchDirectory folder;
    folder.write("Flow.storyboard", R"(<storyboard initialScene="stack">
  <scene id="stack" kind="navigationController" root="home"/>
  <scene id="home"><navigationItem title="Home"/>
    <view frame="0 0 375 623"><button frame="0 0 100 100" title="Open"><segue kind="show" destination="setup"/></button></view>
  </scene>
  <scene id="setup">
    <view frame="0 0 375 623"><button frame="0 0 100 100" title="Start"><segue kind="custom" class="ReplacementSegue" destination="turn"/></button></view>
  </scene>
  <scene id="turn"><view frame="0 0 375 623"/></scene>
</storyboard>)");
    // The bundle root must point at the scratch folder before the storyboard is looked up by name
    // below.
    test::ScopedBundleRoot bundle(folder.path());
    std::string error;
    auto board = ui::Storyboard::storyboardWithName("Flow", error);
    ASSERT_TRUE(board) << error;
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(board->instantiateInitialViewController());
    ASSERT_TRUE(navigation);
    auto window = ToolkitEnvironment::makeScreenWindow();
    window->setRootViewController(navigation);

    auto tapButtonOfTop = [&] {
        // A failed ASSERT in here leaves only the lambda, and the test goes on after the call.
        auto button = std::dynamic_pointer_cast<ui::Button>(navigation->topViewController()->view()->subviews().front());
        ASSERT_TRUE(button);
        ToolkitEnvironment::tap(*button);
        ASSERT_TRUE(ToolkitEnvironment::settle());
    };
    tapButtonOfTop();
    EXPECT_EQ(navigation->topViewController()->sceneId(), "setup");
    tapButtonOfTop();
    // Two controllers, not three: "setup" was pushed on "home" by the show segue, then gave its
    // place to "turn".
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->viewControllers()[0]->sceneId(), "home");
    EXPECT_EQ(navigation->viewControllers()[1]->sceneId(), "turn");
    EXPECT_EQ(navigation->navigationBar()->backButton()->currentTitle(), "Home");
}

}  // namespace
