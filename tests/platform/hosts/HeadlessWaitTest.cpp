// `wait` on the virtual clock: it turns the run loop in the frames where a
// timer is due or something animates, and skips the rest.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/Timer.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::HeadlessRunner;

constexpr double kFrame = HeadlessRunner::kFrameInterval;
// Room for rounding: the clock is a sum of steps.
constexpr double kRounding = 1e-9;

// The screen as the run loop's frame handler, counting the turns.
class CountedFrames : public ui::RunLoop::FrameHandler {
public:
    long displayFrame(double now) override {
        ++turns;
        return ui::Screen::mainScreen().displayFrame(now);
    }
    bool isAnimating() const override { return ui::Screen::mainScreen().isAnimating(); }
    int turns = 0;
};

class HeadlessWaitTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        ui::RunLoop::shared().setFrameHandler(&frames);
        start = ToolkitEnvironment::clock().now();
    }

    void TearDown() override {
        for (const auto& timer : timers) timer->invalidate();
        ui::RunLoop::shared().setFrameHandler(&ui::Screen::mainScreen());
        ToolkitTest::TearDown();
    }

    // Runs `text` as a script; returns the run loop turns it took.
    int turnsToRun(const std::string& text) {
        std::string error;
        auto script = ui::Script::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return -1;
        HeadlessRunner runner(out.path(), ToolkitEnvironment::sharedClock());
        const int before = frames.turns;
        EXPECT_EQ(runner.run(*script), HeadlessRunner::kExitOk) << runner.error();
        return frames.turns - before;
    }

    // Seconds since the test began.
    double elapsed() const { return ToolkitEnvironment::clock().now() - start; }

    // A timer that notes the elapsed time of every fire in `fires`.
    void schedule(double interval, bool repeats) {
        timers.push_back(ui::Timer::scheduledTimerWithTimeInterval(interval, repeats,
                                                                   [this](ui::Timer&) { fires.push_back(elapsed()); }));
    }

    CountedFrames frames;
    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<ui::Timer>> timers;
    std::vector<double> fires;
    double start = 0;
    test::ScratchDirectory out;
};

TEST_F(HeadlessWaitTest, AnIdleWaitOfAnHourTakesOneTurn) {
    const int aroundTheWait = turnsToRun("wait 0\n");
    EXPECT_EQ(turnsToRun("wait 3600\n"), aroundTheWait + 1);
    EXPECT_NEAR(elapsed(), 3600, kRounding);
}

struct TimerCase {
    std::string name;
    double interval;
    bool repeats;
    std::string script;
    std::vector<double> dueAt;  // seconds from the start, one per fire
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class HeadlessWaitTimerTest : public HeadlessWaitTest, public ::testing::WithParamInterface<TimerCase> {};

// Each fire comes in the first frame at or after its due time, counted from
// the start of the wait, as when the clock stepped through every frame.
TEST_P(HeadlessWaitTimerTest, FiresInTheFrameItFallsDue) {
    schedule(GetParam().interval, GetParam().repeats);
    turnsToRun(GetParam().script);
    ASSERT_EQ(fires.size(), GetParam().dueAt.size());
    for (std::size_t i = 0; i < fires.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "fire " << i);
        EXPECT_GE(fires[i], GetParam().dueAt[i] - kRounding);
        EXPECT_LT(fires[i], GetParam().dueAt[i] + kFrame + kRounding);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timers, HeadlessWaitTimerTest,
    ::testing::Values(TimerCase{"OnceDuringTheWait", 100, false, "wait 200\n", {100}},
                      TimerCase{"NotYetDueAtTheEnd", 100, false, "wait 99.9\n", {}},
                      TimerCase{"DueInTheNextWait", 100, false, "wait 50\nwait 50.01\n", {100}},
                      TimerCase{"BetweenFrames", 0.01, false, "wait 1\n", {kFrame}},
                      TimerCase{"RepeatingThroughAnHour", 1000, true, "wait 3600\n", {1000, 2000, 3000}}),
    [](const auto& info) { return info.param.name; });

TEST_F(HeadlessWaitTest, AWaitStepsFramesOnlyWhileAnAnimationLasts) {
    auto view = ui::View::create({0, 0, 100, 100});
    window->addSubview(view);
    std::vector<double> ended;
    constexpr double kDuration = 0.5;
    ui::View::animateWithDuration(
        kDuration, [&] { view->setAlpha(0.5); }, [&](bool) { ended.push_back(elapsed()); });
    const int turns = turnsToRun("wait 3600\n");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_GE(ended[0], kDuration - kRounding);
    EXPECT_LT(ended[0], kDuration + kFrame + kRounding) << "the animation ends in the first frame after its end";
    // A frame for each sixtieth of a second it ran, then one for the hour's rest.
    const int animationFrames = static_cast<int>(kDuration / kFrame);
    EXPECT_GE(turns, animationFrames + 1);
    EXPECT_LE(turns, animationFrames + 4);
    EXPECT_NEAR(elapsed(), 3600, kRounding);
}

}  // namespace
