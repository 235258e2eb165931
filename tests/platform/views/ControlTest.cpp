/*
 * Sends touches and control events to a button and checks which actions reach its targets, and how
 * its highlight, title and title colour follow its state. The fixture registers a controller class
 * with three named actions, which is what lets a button find them by name. Touches enter through
 * the window, which passes them on to the button; the button turns them into control events, and
 * those call the actions on the controller, which counts them. Some tests skip the touches and
 * send control events directly. Failures to find an action are read from the standard error
 * stream.
 */
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controllers/ViewController.h"
#include "platform/core/ClassRegistry.h"
#include "platform/views/Button.h"
#include "platform/views/Control.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using ui::Button;
using ui::Point;
using ui::TouchPhase;
namespace Event = ui::ControlEvent;
namespace State = ui::ControlStateFlag;

// Counts the actions it receives and remembers their sender.
class TapController : public ui::ViewController {
public:
    int taps = 0;
    int changes = 0;
    int outside = 0;
    // Kept only to compare identities; these pointers do not keep a sender alive.
    std::vector<ui::Object*> senders;

    void tapped(const std::shared_ptr<ui::Object>& sender) {
        ++taps;
        senders.push_back(sender.get());
    }
    void changed(const std::shared_ptr<ui::Object>&) { ++changes; }
    void releasedOutside(const std::shared_ptr<ui::Object>&) { ++outside; }
};

class ControlTest : public test::ToolkitTest {
protected:
    // The actions must be registered before a test adds a target, since a target is accepted only
    // for an action its class answers. Registering here gives each test all three, even after one
    // that registered the class with fewer.
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::ClassBuilder<TapController>()
            .action("tapped:", &TapController::tapped)
            .action("changed:", &TapController::changed)
            .action("releasedOutside:", &TapController::releasedOutside)
            .add();
        window = ui::Window::create({0, 0, 375, 667});
        button = Button::create({50, 50, 100, 40});  // centre (100, 70)
        window->addSubview(button);
        target = std::make_shared<TapController>();
    }

    // The first point begins the touch, the last ends it and those between are moves, so two
    // points send no move at all. Three points send Began at time 0, Moved at 1 and Ended at 3.
    // With fewer than two points the assertion fails and nothing is sent.
    void touchPath(const std::vector<Point>& points) {
        ASSERT_GE(points.size(), 2u);
        window->sendTouch(TouchPhase::Began, points.front(), 0);
        for (std::size_t i = 1; i + 1 < points.size(); ++i) window->sendTouch(TouchPhase::Moved, points[i], double(i));
        window->sendTouch(TouchPhase::Ended, points.back(), double(points.size()));
    }
    // Begins and ends on the button's centre without a move between.
    void tap() { touchPath({{100, 70}, {100, 70}}); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Button> button;
    std::shared_ptr<TapController> target;
};

TEST_F(ControlTest, EventValuesAreTheKnownBits) {
    // The values are single bits, 1 << 6 and 1 << 12, so events can be joined with | into one
    // mask.
    EXPECT_EQ(Event::TouchUpInside, 64u);
    EXPECT_EQ(Event::ValueChanged, 4096u);
}

TEST_F(ControlTest, TouchUpInsideSendsTheActionOnceOnRelease) {
    button->addTarget(target, "tapped:", Event::TouchUpInside);
    window->sendTouch(TouchPhase::Began, {100, 70}, 0);
    EXPECT_EQ(target->taps, 0) << "nothing before the finger lifts";
    EXPECT_TRUE(button->isHighlighted());
    // Lifts one point away from where the touch began, which is still inside the button.
    window->sendTouch(TouchPhase::Ended, {101, 71}, 1);
    EXPECT_EQ(target->taps, 1);
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_EQ(target->senders.size(), 1u);
    EXPECT_EQ(target->senders[0], button.get());
    tap();
    EXPECT_EQ(target->taps, 2);
}

TEST_F(ControlTest, RegisteringTheSameTargetAndActionTwiceSendsOnce) {
    button->addTarget(target, "tapped:", Event::TouchUpInside);
    button->addTarget(target, "tapped:", Event::TouchUpInside);
    EXPECT_EQ(button->actionsForTarget(target, Event::TouchUpInside), std::vector<std::string>{"tapped:"});
    tap();
    EXPECT_EQ(target->taps, 1);

    // A second registration with other events joins the first.
    button->addTarget(target, "tapped:", Event::ValueChanged);
    // Two events are sent in one call, but both belong to the one joined registration, so the
    // count goes from 1 to 2 and not to 3.
    button->sendActionsForControlEvents(Event::TouchUpInside | Event::ValueChanged);
    EXPECT_EQ(target->taps, 2);
    button->sendActionsForControlEvents(Event::ValueChanged);
    EXPECT_EQ(target->taps, 3);
}

TEST_F(ControlTest, EventsRegisteredSeparatelySendTheirOwnActions) {
    button->addTarget(target, "tapped:", Event::TouchUpInside);
    button->addTarget(target, "changed:", Event::ValueChanged);
    tap();
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->changes, 0);
    button->sendActionsForControlEvents(Event::ValueChanged);
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->changes, 1);
    EXPECT_EQ(button->actionsForTarget(target, Event::ValueChanged), std::vector<std::string>{"changed:"});

    // Takes away only the "changed:" registration; the tap that follows shows that "tapped:" is
    // still in place.
    button->removeTarget(target, "changed:", Event::ValueChanged);
    button->sendActionsForControlEvents(Event::ValueChanged);
    EXPECT_EQ(target->changes, 1);
    tap();
    EXPECT_EQ(target->taps, 2);
}

TEST_F(ControlTest, WhereTheFingerLiftsDecidesTheEvent) {
    struct Case {
        std::string name;
        std::vector<Point> path;
        int inside, outside;
    };
    // The button covers x 50 to 150 and y 50 to 90. The right edge does not belong to it, so a
    // release at exactly x = 150 counts as outside.
    const std::vector<Case> cases{
        {"tap", {{100, 70}, {100, 70}}, 1, 0},
        {"slide within", {{60, 55}, {140, 85}, {145, 88}}, 1, 0},
        {"release outside", {{100, 70}, {200, 70}, {220, 200}}, 0, 1},
        {"release just past the right edge", {{100, 70}, {150, 70}}, 0, 1},
        {"out and back in", {{100, 70}, {300, 300}, {100, 75}}, 1, 0},
        {"release over another view", {{100, 70}, {20, 300}}, 0, 1},
    };
    // Covers y 250 to 350, so the release at (20, 300) lies over this view. The event still
    // belongs to the button, where the touch began.
    auto other = ui::View::create({0, 250, 100, 100});
    window->addSubview(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new observer for each path starts its counts at zero. The one before has been
        // destroyed by then, and the button does not keep it alive.
        auto observer = std::make_shared<TapController>();
        button->addTarget(observer, "tapped:", Event::TouchUpInside);
        button->addTarget(observer, "releasedOutside:", Event::TouchUpOutside);
        touchPath(c.path);
        EXPECT_EQ(observer->taps, c.inside);
        EXPECT_EQ(observer->outside, c.outside);
        EXPECT_FALSE(button->isHighlighted());
    }
}

TEST_F(ControlTest, HighlightFollowsTheFingerInAndOut) {
    window->sendTouch(TouchPhase::Began, {100, 70}, 0);
    EXPECT_TRUE(button->isHighlighted());
    // Level with the button but 100 points beyond its right edge, so only the horizontal position
    // takes the highlight away.
    window->sendTouch(TouchPhase::Moved, {250, 70}, 1);
    EXPECT_FALSE(button->isHighlighted());
    window->sendTouch(TouchPhase::Moved, {120, 60}, 2);
    EXPECT_TRUE(button->isHighlighted());
    // The touch is cancelled at a point inside the button, so it is the cancelling and not the
    // position that ends the highlight.
    window->sendTouch(TouchPhase::Cancelled, {120, 60}, 3);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlTest, DisabledButtonSendsNothing) {
    const ui::ControlEvents every = Event::TouchDown | Event::TouchDragInside | Event::TouchDragOutside |
                                    Event::TouchUpInside | Event::TouchUpOutside | Event::TouchCancel;
    button->addTarget(target, "tapped:", every);
    button->setEnabled(false);
    // The first path releases inside and the second outside, so between them they would raise
    // events of both kinds on an enabled button.
    touchPath({{100, 70}, {110, 72}, {100, 70}});
    touchPath({{100, 70}, {300, 300}});
    EXPECT_EQ(target->taps, 0);
    EXPECT_FALSE(button->isHighlighted());

    button->setEnabled(true);
    tap();
    // tap() sends no moves, so of all the registered events only two occur and the action runs
    // once for each.
    EXPECT_EQ(target->taps, 2) << "touch-down and touch-up-inside once enabled again";
}

TEST_F(ControlTest, TargetsAreHeldWeakly) {
    std::weak_ptr<TapController> gone;
    {
        auto shortLived = std::make_shared<TapController>();
        // The weak pointer tells whether the target was destroyed at the end of the block, which
        // could not happen if the button held a strong reference.
        gone = shortLived;
        button->addTarget(shortLived, "tapped:", Event::TouchUpInside);
    }
    EXPECT_TRUE(gone.expired()) << "the button must not keep its target alive";
    tap();  // must not reach the destroyed target
    // A live target registered afterwards still gets its action.
    button->addTarget(target, "tapped:", Event::TouchUpInside);
    tap();
    EXPECT_EQ(target->taps, 1);
}

TEST_F(ControlTest, WithoutATargetTheActionGoesAlongTheResponderChain) {
    auto controller = std::make_shared<TapController>();
    window->setRootViewController(controller);
    auto inner = ui::View::create({0, 300, 375, 200});
    controller->view()->addSubview(inner);
    auto chained = Button::create({10, 10, 100, 40});
    inner->addSubview(chained);
    chained->addTarget(nullptr, "tapped:", Event::TouchUpInside);
    // The button starts at (10, 10) inside a view at (0, 300), so (60, 330) in the window is its
    // centre. The plain view between them answers no action, so the search goes on up to the
    // controller.
    window->sendTouch(TouchPhase::Began, {60, 330}, 0);
    window->sendTouch(TouchPhase::Ended, {60, 330}, 1);
    EXPECT_EQ(controller->taps, 1);
    ASSERT_EQ(controller->senders.size(), 1u);
    EXPECT_EQ(controller->senders[0], chained.get());
}

// Answers nothing of its own: its class is not registered.
class UnregisteredTarget : public TapController {};

// The stderr lines a run of `body` printed.
template <class Body>
std::vector<std::string> stderrLines(Body body) {
    ::testing::internal::CaptureStderr();
    // Everything written to stderr while the body runs is captured. Reading the capture also ends
    // it, so calls must follow one another and not be nested.
    body();
    std::vector<std::string> lines;
    std::istringstream printed(::testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    return lines;
}

TEST_F(ControlTest, ATargetIsAddedOnlyForAnActionItsClassAnswers) {
    struct Case {
        std::string name;
        std::shared_ptr<TapController> target;
        std::string action;
        bool answered;
    };
    // The vector owns the targets, so they live through the whole loop even though the buttons
    // hold them weakly. The last case shows that a class does not take over the registered actions
    // of its base.
    const std::vector<Case> cases{
        {"an action of the class", std::make_shared<TapController>(), "tapped:", true},
        {"another action of the class", std::make_shared<TapController>(), "changed:", true},
        {"an action the class lacks", std::make_shared<TapController>(), "vanished:", false},
        {"a selector missing its colon", std::make_shared<TapController>(), "tapped", false},
        {"an unregistered class", std::make_shared<UnregisteredTarget>(), "tapped:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button each time, so no registration from an earlier case affects the checks.
        auto control = Button::create({50, 50, 100, 40});
        bool added = false;
        const auto lines = stderrLines([&] { added = control->addTarget(c.target, c.action, Event::ValueChanged); });
        EXPECT_EQ(added, c.answered);
        EXPECT_EQ(control->actionsForTarget(c.target, Event::ValueChanged).size(), c.answered ? 1u : 0u);
        EXPECT_EQ(control->hasActionsForControlEvents(Event::ValueChanged), c.answered);
        if (c.answered) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.target->className()), std::string::npos) << lines[0];
            // The action is looked for with its quotes, so "tapped" without a colon is not
            // mistaken for "tapped:".
            EXPECT_NE(lines[0].find("\"" + c.action + "\""), std::string::npos) << lines[0];
        }

        // Sending reaches the answered action; a refused one prints nothing more.
        const auto sent = stderrLines([&] { control->sendActionsForControlEvents(Event::ValueChanged); });
        // A refused pair was not stored, so sending finds nothing to call and nothing to report.
        EXPECT_TRUE(sent.empty());
        // The cases use two different actions, so the sum of both counters serves them all: one
        // call when answered, none when refused.
        EXPECT_EQ(c.target->taps + c.target->changes, c.answered ? 1 : 0);
    }
}

TEST_F(ControlTest, AnActionTheTargetCanNoLongerPerformIsReportedWhenSent) {
    // The pair is accepted while the class still answers the action. The name is looked up again
    // on sending, which is why losing the action shows only then.
    ASSERT_TRUE(button->addTarget(target, "tapped:", Event::TouchUpInside));
    // The class registered again without the action: the target has lost it.
    ui::ClassBuilder<TapController>().action("changed:", &TapController::changed).add();
    const auto lines = stderrLines([&] { tap(); });
    EXPECT_EQ(target->taps, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("TapController"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"tapped:\""), std::string::npos) << lines[0];
}

TEST_F(ControlTest, TitlesFallBackToNormal) {
    button->setTitle("Go", State::Normal);
    button->setTitle("Wait", State::Disabled);
    struct Case {
        ui::ControlState state;
        std::optional<std::string> title;
    };
    // A state without a title of its own takes the normal one. Disabled joined with Selected gives
    // "Wait", so a combined state uses the disabled title before falling back to normal.
    for (const Case& c : {Case{State::Normal, "Go"}, Case{State::Highlighted, "Go"}, Case{State::Selected, "Go"},
                          Case{State::Disabled, "Wait"}, Case{State::Disabled | State::Selected, "Wait"}}) {
        EXPECT_EQ(button->titleForState(c.state), c.title) << "state " << c.state;
    }

    EXPECT_EQ(button->currentTitle(), "Go");
    EXPECT_EQ(button->titleLabel()->text(), "Go");
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "Wait");
    EXPECT_EQ(button->titleLabel()->text(), "Wait");
    button->setEnabled(true);
    EXPECT_EQ(button->titleLabel()->text(), "Go");

    // Removes the normal title. Highlighted only borrowed it and now has none, while Disabled
    // keeps its own.
    button->setTitle(std::nullopt, State::Normal);
    EXPECT_EQ(button->titleForState(State::Highlighted), std::nullopt);
    EXPECT_EQ(button->titleForState(State::Disabled), "Wait");
}

TEST_F(ControlTest, TitleColourPerState) {
    const ui::Color white = ui::Color::whiteColor();
    // Without a colour of its own the normal title takes the tint.
    EXPECT_EQ(button->titleColorForState(State::Normal), button->tintColor());
    button->setTitleColor(white, State::Normal);
    EXPECT_EQ(button->titleColorForState(State::Normal), white);
    EXPECT_EQ(button->titleColorForState(State::Selected), white);
    // Selected takes the normal colour as it is, but the disabled and highlighted states change
    // it: one gives a different colour, the other a lower alpha.
    EXPECT_NE(button->titleColorForState(State::Disabled), white);
    EXPECT_LT(button->titleColorForState(State::Highlighted).alpha(), 1);

    EXPECT_EQ(button->titleLabel()->textColor(), white);
    button->setEnabled(false);
    EXPECT_EQ(button->titleLabel()->textColor(), button->titleColorForState(State::Disabled));
    EXPECT_NE(button->titleLabel()->textColor(), white);

    const ui::Color red(1, 0, 0, 1);
    // The button is still disabled here, so a colour set for that state must reach the label at
    // once, without another change of state.
    button->setTitleColor(red, State::Disabled);
    EXPECT_EQ(button->titleLabel()->textColor(), red);
}

}  // namespace
