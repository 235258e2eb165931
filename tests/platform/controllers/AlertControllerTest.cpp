/*
 * Presents alerts over a recording screen and checks their layout, their dimmed surroundings, and
 * when a chosen action's handler runs. The screen and the handlers made by alertWith write to one
 * shared log, so its contents show both the screen's callbacks and the choices, in order. Tests
 * that tap or animate let the toolkit settle before they read the outcome.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/AlertController.h"
#include "platform/controllers/AlertPresentationController.h"
#include "platform/graphics/Image.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/RecordingViewController.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::CallLog;
using test::RecordingViewController;
using test::ToolkitEnvironment;
using ui::AlertAction;
using ui::AlertActionStyle;
using ui::AlertController;
using ui::Rect;

// The null target asks for window coordinates, which lets the box be compared with the window's
// centre and with points in a snapshot.
Rect inWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

class AlertControllerTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        screen = RecordingViewController::create("screen", log);
        window->setRootViewController(screen);
        // Drops whatever installing the root controller recorded, so each test can compare the
        // whole log with just its own events.
        log->clear();
    }

    // An alert asking whether the turn is done, with the actions given.
    std::shared_ptr<AlertController> alertWith(const std::vector<std::pair<std::string, AlertActionStyle>>& actions) {
        auto alert = AlertController::alertControllerWithTitle("Heads up!", "Are you sure you're done?",
                                                               ui::AlertControllerStyle::Alert);
        for (const auto& [title, style] : actions) {
            // The text gains a suffix if the screen still presents something when the handler
            // runs. An exact match on "handler Yep!" therefore also proves that the alert had
            // already gone. The handler captures the fixture, so it must not outlive the test.
            alert->addAction(AlertAction::actionWithTitle(title, style, [this](const AlertAction& action) {
                log->push_back("handler " + action.title() +
                               (screen->presentedViewController() ? " while the alert shows" : ""));
            }));
        }
        return alert;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingViewController> screen;
};

TEST_F(AlertControllerTest, ShowsTitleMessageAndOneButtonPerActionInOrder) {
    struct Case {
        std::vector<std::pair<std::string, AlertActionStyle>> actions;
        bool sideBySide;
    };
    // Of these cases only the pair of actions is laid out in a row; one action or three give
    // buttons that are stacked.
    for (const Case& c : {Case{{{"Yep!", AlertActionStyle::Default}, {"Nope!", AlertActionStyle::Default}}, true},
                          Case{{{"Keep", AlertActionStyle::Default}}, false},
                          Case{{{"Save", AlertActionStyle::Default},
                                {"Discard", AlertActionStyle::Destructive},
                                {"Cancel", AlertActionStyle::Cancel}},
                               false}}) {
        SCOPED_TRACE(c.actions.size());
        auto alert = alertWith(c.actions);
        screen->presentViewController(alert, false);
        ASSERT_EQ(alert->actionButtons().size(), c.actions.size());
        const Rect box = inWindow(*alert->view());
        EXPECT_EQ(box.width(), AlertController::kWidth);
        // The centre of a window 375 points wide and 667 high: 375 / 2 = 187.5 and 667 / 2 =
        // 333.5.
        EXPECT_DOUBLE_EQ(box.midX(), 187.5) << "centred";
        EXPECT_DOUBLE_EQ(box.midY(), 333.5);
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            auto button = alert->actionButtons()[i];
            EXPECT_EQ(button->currentTitle(), c.actions[i].first);
            EXPECT_EQ(button->frame().height(), AlertController::kButtonHeight);
            // The first button has no earlier one to be placed against; each later one is compared
            // with its predecessor.
            if (i == 0) continue;
            const Rect previous = alert->actionButtons()[i - 1]->frame(), frame = button->frame();
            if (c.sideBySide) {
                EXPECT_EQ(frame.minY(), previous.minY());
                EXPECT_EQ(frame.minX(), previous.maxX()) << "the later action at the right";
            } else {
                EXPECT_EQ(frame.minY(), previous.maxY()) << "the later action below";
                EXPECT_EQ(frame.width(), AlertController::kWidth);
            }
        }
        EXPECT_EQ(alert->actionButtons().back()->frame().maxY(), box.height()) << "the buttons close the box";
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            auto button = alert->actionButtons()[i];
            const bool cancel = c.actions[i].second == AlertActionStyle::Cancel;
            EXPECT_EQ(button->titleLabel()->font().fontName(), cancel ? "System-Bold" : "System");
            if (c.actions[i].second == AlertActionStyle::Destructive) {
                EXPECT_EQ(button->titleColorForState(ui::ControlStateFlag::Normal), ui::Color::redColor());
            }
        }
        std::vector<std::string> texts;
        // Looks at the direct subviews only, so the labels inside the buttons are not collected
        // and exactly the title and the message remain, in that order.
        for (const auto& subview : alert->view()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) texts.push_back(label->text());
        EXPECT_EQ(texts, (std::vector<std::string>{"Heads up!", "Are you sure you're done?"}));
        // Takes this alert down so that the same screen can present the alert of the next case.
        alert->dismissViewControllerAnimated(false);
    }
}

TEST_F(AlertControllerTest, TheTappedActionsHandlerRunsOnceAfterTheAlertIsGone) {
    auto alert = alertWith({{"Yep!", AlertActionStyle::Default}, {"Nope!", AlertActionStyle::Default}});
    screen->presentViewController(alert, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_TRUE(log->empty()) << "the presenting screen stays on show";

    ToolkitEnvironment::tap(*alert->actionButtons()[0]);
    // No time passes between the two taps, so this one arrives while the first choice is still
    // being carried out, and it must be ignored.
    ToolkitEnvironment::tap(*alert->actionButtons()[1]);
    EXPECT_TRUE(log->empty()) << "nothing runs while the alert fades";
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(*log, CallLog{"handler Yep!"}) << "only the first choice counts, after the alert left";
    EXPECT_EQ(alert->view()->window(), nullptr);
}

TEST_F(AlertControllerTest, TheScreenDimsAndTapsOutsideTheBoxDoNothing) {
    int screenTaps = 0;
    // Covers the point (20, 20) tapped below, so a tap that passed through the dimmed area would
    // raise the counter.
    auto underneath = ui::Button::create({0, 0, 375, 200});
    underneath->addAction([&](const std::shared_ptr<ui::Object>&) { ++screenTaps; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(underneath);
    auto alert = alertWith({{"Yep!", AlertActionStyle::Default}, {"Nope!", AlertActionStyle::Default}});
    screen->presentViewController(alert, true);
    // Halfway through the fade the alpha on show must lie strictly between 0 and 1; an alert that
    // appeared at once would already be at 1.
    ToolkitEnvironment::advance(ui::AlertPresentationController::kFadeDuration / 2);
    EXPECT_GT(alert->view()->presentationAlpha(), 0);
    EXPECT_LT(alert->view()->presentationAlpha(), 1) << "the alert fades in";
    ASSERT_TRUE(ToolkitEnvironment::settle());

    ui::Screen::mainScreen().displayAll();
    auto shot = ui::Screen::mainScreen().snapshot();
    // Black at 0.4 over white leaves 1 × (1 − 0.4) = 0.6 in each channel. The second sample is
    // taken 6 points below the top edge of the box, where its own light colour must show undimmed.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {20, 20}), ui::Color(0.6, 0.6, 0.6, 1)))
        << "white dimmed by black at 0.4";
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {60, inWindow(*alert->view()).minY() + 6}),
                                 ui::Color(0.97, 0.97, 0.97, 1)));

    ToolkitEnvironment::tap(ui::Point{20, 20});
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screenTaps, 0);
    EXPECT_EQ(screen->presentedViewController(), alert);
    EXPECT_TRUE(log->empty());
}

TEST_F(AlertControllerTest, AskingToLeaveChoosesTheCancelActionIfThereIsOne) {
    auto plain = alertWith({{"Yep!", AlertActionStyle::Default}, {"Nope!", AlertActionStyle::Default}});
    screen->presentViewController(plain, false);
    // Asks through the presentation controller instead of tapping a button. With no cancel action
    // the request changes nothing, and chooseCancelAction reports that by returning false.
    plain->presentationController()->userRequestedDismissal();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen->presentedViewController(), plain) << "without a cancel action the alert stays";
    EXPECT_FALSE(plain->chooseCancelAction());
    // The alert is still up, so it has to be removed before the screen can present the second one.
    plain->dismissViewControllerAnimated(false);

    auto withCancel = alertWith({{"Delete", AlertActionStyle::Destructive}, {"Cancel", AlertActionStyle::Cancel}});
    screen->presentViewController(withCancel, false);
    withCancel->presentationController()->userRequestedDismissal();
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The log was not cleared between the two alerts, so this single entry also shows that no
    // handler of the first one ran, even when it was dismissed from code.
    EXPECT_EQ(*log, CallLog{"handler Cancel"});
}

TEST_F(AlertControllerTest, AnActionWithoutAHandlerOnlyClosesTheAlert) {
    auto alert = AlertController::alertControllerWithTitle("Heads up!", "", ui::AlertControllerStyle::Alert);
    // The handler argument is left out, so the tap has nothing to run and must still take the
    // alert down.
    alert->addAction(AlertAction::actionWithTitle("OK", AlertActionStyle::Default));
    screen->presentViewController(alert, false);
    ToolkitEnvironment::tap(*alert->actionButtons()[0]);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

}  // namespace
