// Key presses as the window and the script's `key` hand them on: their names,
// the text field's Return and Tab, and what an alert answers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controllers/AlertController.h"
#include "platform/hosts/KeyPressDispatch.h"
#include "platform/views/KeyCommand.h"
#include "platform/views/Keyboard.h"
#include "platform/views/TextField.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;
namespace KeyModifier = ui::KeyModifier;
using ui::KeyPress;

struct NameCase {
    std::string name;
    // Empty when fromName must refuse the name; otherwise the press it must read as.
    std::optional<KeyPress> press;
};

TEST(KeyPressNameTest, ReadsModifiersAndAKey) {
    // Modifiers may come in any order in the name, since they end up or-ed into one set of flags,
    // but each at most once and ahead of the key. So "alt+shift+ctrl+q" is accepted, while
    // "ctrl+ctrl+z", "z+ctrl" and a modifier with no key after it are refused. Names are lower
    // case: "Z" and "Return" give nothing.
    const std::vector<NameCase> cases{
        {"return", KeyPress{"return"}},
        {"escape", KeyPress{"escape"}},
        {"tab", KeyPress{"tab"}},
        {"z", KeyPress{"z"}},
        {"7", KeyPress{"7"}},
        {"ctrl+z", KeyPress{"z", KeyModifier::Control}},
        {"shift+tab", KeyPress{"tab", KeyModifier::Shift}},
        {"alt+shift+ctrl+q", KeyPress{"q", KeyModifier::Control | KeyModifier::Shift | KeyModifier::Alt}},
        {"", std::nullopt},
        {"ctrl+", std::nullopt},
        {"ctrl+ctrl+z", std::nullopt},
        {"Z", std::nullopt},
        {"ctrl+zz", std::nullopt},
        {"meta+z", std::nullopt},
        {"space", std::nullopt},
        {"z+ctrl", std::nullopt},
        {"Return", std::nullopt},
    };
    for (const auto& [name, press] : cases) {
        EXPECT_EQ(KeyPress::fromName(name), press) << name;
        if (press) {
            // Compares presses, not strings, because name() writes the modifiers in an order of
            // its own and need not repeat the spelling that was read.
            EXPECT_EQ(KeyPress::fromName(press->name()), press) << "the name reads back: " << press->name();
        }
    }
    // The flags are or-ed shift first, yet ctrl comes first in the name.
    EXPECT_EQ((KeyPress{"z", KeyModifier::Shift | KeyModifier::Control}).name(), "ctrl+shift+z");
}

class KeyPressDispatchTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        screen = RecordingViewController::create("screen", log);
        window->setRootViewController(screen);
        // The fields are 30 points high and 60 apart, added from top to bottom, so their index in
        // `fields` is also their place in the Tab order.
        for (double y : {40.0, 100.0, 160.0, 220.0}) {
            auto field = std::make_shared<ui::TextField>(ui::Rect(20, y, 200, 30));
            screen->view()->addSubview(field);
            fields.push_back(field);
        }
    }
    void TearDown() override {
        // The first responder is reached through a static call and not through the fixture, so a
        // field still being edited gives it up here, before the base class tears down.
        if (auto first = ui::Responder::currentFirstResponder()) first->resignFirstResponder();
        ToolkitTest::TearDown();
    }
    // The optional is dereferenced unchecked, so `name` must be one that fromName accepts.
    static bool press(const std::string& name) { return ui::dispatchKeyPress(*KeyPress::fromName(name)); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingViewController> screen;
    std::vector<std::shared_ptr<ui::TextField>> fields;
};

TEST_F(KeyPressDispatchTest, ReturnEndsTheEditingOfAFieldWithoutAPrimaryAction) {
    fields[1]->becomeFirstResponder();
    // Without this the check below that the keyboard has gone would prove nothing.
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(press("return"));
    EXPECT_FALSE(fields[1]->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << "the keyboard goes";
    EXPECT_FALSE(press("return")) << "with no field edited nothing answers";
}

TEST_F(KeyPressDispatchTest, ReturnSendsTheFieldsPrimaryActionAndKeepsTheEditing) {
    int sent = 0, changed = 0;
    // Having an action for this event is what sets this field apart from the one in the test
    // before: Return now sends the action instead of ending the editing.
    fields[0]->addAction([&](const std::shared_ptr<ui::Object>&) { ++sent; }, ui::ControlEvent::PrimaryActionTriggered);
    // Shows that Return does not also count as a change to the text.
    fields[0]->addAction([&](const std::shared_ptr<ui::Object>&) { ++changed; }, ui::ControlEvent::EditingChanged);
    fields[0]->becomeFirstResponder();
    EXPECT_TRUE(press("return"));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(fields[0]->isFirstResponder());
    EXPECT_FALSE(press("shift+return")) << "only Return itself";
    EXPECT_EQ(sent, 1);
}

TEST_F(KeyPressDispatchTest, TabMovesToTheNextFieldOnShowWrappingRound) {
    // Fields 2 and 3 stay in the view tree but must be passed over, one for being hidden and the
    // other for being disabled.
    fields[2]->setHidden(true);
    fields[3]->setEnabled(false);
    // The inner field's own y is 10, less than that of the other fields, but its container starts
    // at 300, so it stands at 310 in the screen's view. It must come after fields[1], not first.
    auto later = std::make_shared<ui::View>(ui::Rect(0, 300, 375, 100));
    auto inner = std::make_shared<ui::TextField>(ui::Rect(20, 10, 200, 30));
    later->addSubview(inner);
    screen->view()->addSubview(later);
    fields[0]->becomeFirstResponder();
    // From fields[0], Tab goes to 1, skips 2 and 3, reaches the inner field, wraps to 0 and goes
    // on to 1 again.
    const std::vector<ui::TextField*> order{fields[1].get(), inner.get(), fields[0].get(), fields[1].get()};
    for (auto* expected : order) {
        EXPECT_TRUE(press("tab"));
        EXPECT_TRUE(expected->isFirstResponder());
    }
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
}

TEST_F(KeyPressDispatchTest, AFieldAloneKeepsTheEditingOnTab) {
    // Starts at 1 to leave fields[0] as the one place Tab can go. The key still counts as handled,
    // though the editing stays where it was.
    for (std::size_t i = 1; i < fields.size(); ++i) fields[i]->removeFromSuperview();
    fields[0]->becomeFirstResponder();
    EXPECT_TRUE(press("tab"));
    EXPECT_TRUE(fields[0]->isFirstResponder());
    EXPECT_FALSE(press("ctrl+tab"));
}

// A field edited beneath an alert is out of reach, as a finger is.
TEST_F(KeyPressDispatchTest, KeysReachNoFieldBeneathAnAlert) {
    int sent = 0;
    fields[0]->addAction([&](const std::shared_ptr<ui::Object>&) { ++sent; }, ui::ControlEvent::PrimaryActionTriggered);
    fields[0]->becomeFirstResponder();
    auto alert = ui::AlertController::alertControllerWithTitle("Comment not sent", "", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    // Not animated, so the alert is already up when the keys below are sent.
    screen->presentViewController(alert, false);
    EXPECT_FALSE(press("return"));
    EXPECT_FALSE(press("tab"));
    EXPECT_EQ(sent, 0);
    // The field keeps its first responder status beneath the alert, so it is the alert that holds
    // the keys back, not a loss of focus.
    EXPECT_TRUE(fields[0]->isFirstResponder());
    EXPECT_TRUE(press("escape")) << "OK only closes the alert";
    // The dismissal has to run to its end before the screen is asked what it presents.
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(screen->presentedViewController());
    // The same field answers again without being made first responder a second time.
    EXPECT_TRUE(press("return"));
    EXPECT_EQ(sent, 1);
}

// `handled` is read with the index of `actions`, so both need the same length.
struct EscapeCase {
    std::vector<std::pair<std::string, ui::AlertActionStyle>> actions;
    std::vector<bool> handled;  // whether each action has a handler
    // Title of the action Escape must choose; empty when Escape must leave the alert up.
    std::optional<std::string> chosen;
};

class AlertEscapeTest : public test::ToolkitTest, public ::testing::WithParamInterface<EscapeCase> {};

// Escape chooses the cancel action, else the first action that only closes
// the alert; an alert with neither stays, and no handler runs.
TEST_P(AlertEscapeTest, EscapeChoosesTheActionThatLeaves) {
    auto window = ToolkitEnvironment::makeScreenWindow();
    // Kept apart from the log given to the screen, so it holds nothing but the titles of alert
    // actions whose handlers ran.
    CallLog log;
    auto screen = RecordingViewController::create("screen", std::make_shared<CallLog>());
    window->setRootViewController(screen);
    auto alert = ui::AlertController::alertControllerWithTitle("Heads up!", "", ui::AlertControllerStyle::Alert);
    for (std::size_t i = 0; i < GetParam().actions.size(); ++i) {
        const auto& [title, style] = GetParam().actions[i];
        // Stays empty for an action that only closes the alert; this emptiness is what
        // escapeAction goes by when there is no cancel action.
        ui::AlertAction::Handler handler;
        if (GetParam().handled[i]) handler = [&log](const ui::AlertAction& action) { log.push_back(action.title()); };
        alert->addAction(ui::AlertAction::actionWithTitle(title, style, handler));
    }
    screen->presentViewController(alert, false);
    EXPECT_EQ(alert->escapeAction() ? std::optional(alert->escapeAction()->title()) : std::nullopt, GetParam().chosen);
    EXPECT_EQ(ui::dispatchKeyPress({"escape"}), GetParam().chosen.has_value());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen->presentedViewController() == nullptr, GetParam().chosen.has_value());
    // A chosen action with a handler must run it once: "Cancel" in the fifth case leaves
    // {"Cancel"} in the log. A chosen one without, such as "Nope!" in the first, leaves the log
    // empty.
    const bool chosenHasHandler =
        GetParam().chosen && alert->escapeAction() && static_cast<bool>(alert->escapeAction()->handler());
    EXPECT_EQ(log, chosenHasHandler ? CallLog{*GetParam().chosen} : CallLog{});
    // Where Escape chose nothing the alert is still up, so it is closed before the test ends.
    if (screen->presentedViewController()) alert->dismissViewControllerAnimated(false);
}

using Style = ui::AlertActionStyle;
// In the first case "Nope!" wins because "Yep!" has a handler; give both a handler and nothing is
// chosen. In the fifth "Stay" comes first and has no handler, yet the cancel action goes before
// it. A lone destructive action with a handler is not chosen either.
INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertEscapeTest,
    ::testing::Values(EscapeCase{{{"Yep!", Style::Default}, {"Nope!", Style::Default}}, {true, false}, "Nope!"},
                      EscapeCase{{{"Yep!", Style::Default}, {"Nope!", Style::Default}}, {true, true}, std::nullopt},
                      EscapeCase{{{"OK", Style::Default}}, {false}, "OK"},
                      EscapeCase{{{"Go home", Style::Default}, {"Stay", Style::Default}}, {true, false}, "Stay"},
                      EscapeCase{{{"Stay", Style::Default}, {"Cancel", Style::Cancel}}, {false, true}, "Cancel"},
                      EscapeCase{{{"Delete", Style::Destructive}}, {true}, std::nullopt}));

}  // namespace
