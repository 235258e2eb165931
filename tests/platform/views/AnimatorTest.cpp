/*
 * Checks animations and timers on a test clock that moves when a test advances it, so the
 * in-between states of an animation can be read at exact times. The animation tests compare a
 * view's model value, which changes as soon as the block has run, with its presentation value,
 * which travels there as time is advanced. Completions are recorded in locals captured by
 * reference, so both their number and their finished flag can be checked. The timer tests step the
 * same clock around a due time and count the firings.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/Timer.h"
#include "platform/views/Animator.h"
#include "platform/views/Screen.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Color;
using ui::Rect;
using ui::View;

// Gives the animation tests a red view on a white screen window, so one pixel's colour tells
// whether the view covers that point.
class AnimatorTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window = ToolkitEnvironment::makeScreenWindow();
        window->setBackgroundColor(Color::whiteColor());
        view = View::create(kStart);
        view->setBackgroundColor(Color(1, 0, 0, 1));
        window->addSubview(view);
        // One turn of the run loop passes before the test body, so the body does not start with
        // the window and view just added.
        ui::RunLoop::shared().runOnce();
    }

    static constexpr double kDuration = 0.3;
    // The two rectangles differ in x, y, width and height. The progress ratios divide by these
    // differences, so a coordinate shared by both would mean dividing by zero.
    const Rect kStart{0, 0, 100, 100};
    const Rect kTarget{200, 300, 50, 60};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<View> view;
};

TEST_F(AnimatorTest, FrameChangesAtOnceAndIsShownMovingToIt) {
    // Keeps one entry per completion call, so a second call shows up as a longer vector as well as
    // a wrong flag.
    std::vector<bool> completions;
    View::animateWithDuration(
        kDuration, [&] { view->setFrame(kTarget); }, [&](bool finished) { completions.push_back(finished); });
    EXPECT_EQ(view->frame(), kTarget);
    EXPECT_EQ(view->presentationFrame(), kStart);
    EXPECT_TRUE(ui::Animator::shared().isAnimating());

    // Progress along the way: 0 at the start, 1 at the target.
    std::vector<double> progress;
    // Five steps of 0.05 s reach 0.25 s of the 0.3 s, so each sample falls strictly between start
    // and target.
    for (int step = 1; step <= 5; ++step) {
        ToolkitEnvironment::advance(0.05);
        const Rect shown = view->presentationFrame();
        // Share of the way travelled in x: a shown x of 100 gives 100 / 200 = 0.5.
        const double p = (shown.minX() - kStart.minX()) / (kTarget.minX() - kStart.minX());
        // Every coordinate moves together.
        EXPECT_NEAR((shown.minY() - kStart.minY()) / (kTarget.minY() - kStart.minY()), p, 1e-9);
        // The width shrinks, so both differences are negative and the ratio is still positive: a
        // width of 75 gives -25 / -50 = 0.5.
        EXPECT_NEAR((shown.width() - kStart.width()) / (kTarget.width() - kStart.width()), p, 1e-9);
        EXPECT_GT(p, 0) << "step " << step;
        EXPECT_LT(p, 1) << "step " << step;
        if (!progress.empty()) {
            EXPECT_GT(p, progress.back()) << "step " << step;
        }
        progress.push_back(p);
        EXPECT_TRUE(completions.empty()) << "completion before the end, step " << step;
        EXPECT_EQ(view->frame(), kTarget);
    }
    // Eases in and out: slow at both ends, half way at half time.
    EXPECT_LT(progress[0], 1.0 / 6);
    // Index 2 is the third step, 0.15 s of 0.3 s. Linear motion would give exactly 1/6 at index 0
    // and 5/6 at index 4, which is why those two bounds are strict.
    EXPECT_NEAR(progress[2], 0.5, 1e-6);
    EXPECT_GT(progress[4], 5.0 / 6);

    // Brings the total to 0.31 s, clearly past the end, so the result does not hang on how the sum
    // of the steps rounds.
    ToolkitEnvironment::advance(0.06);
    EXPECT_EQ(view->presentationFrame(), kTarget);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_FALSE(ui::Animator::shared().isAnimating());
    ToolkitEnvironment::advance(1);
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(completions, std::vector<bool>{true}) << "the completion runs once";
}

TEST_F(AnimatorTest, AlphaIsShownFadingToTheNewValue) {
    int completed = 0;
    // A finished call adds 1 and an unfinished one 100, so a final count of 1 can only mean a
    // single call with true.
    View::animateWithDuration(
        kDuration, [&] { view->setAlpha(0.2); }, [&](bool finished) { completed += finished ? 1 : 100; });
    EXPECT_EQ(view->alpha(), 0.2);
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_EQ(view->presentationFrame(), kStart);
    double previous = 1;
    for (int step = 0; step < 5; ++step) {
        ToolkitEnvironment::advance(0.05);
        const double shown = view->presentationAlpha();
        EXPECT_LT(shown, previous);
        EXPECT_GT(shown, 0.2);
        previous = shown;
    }
    EXPECT_EQ(completed, 0);
    ToolkitEnvironment::advance(0.06);
    EXPECT_EQ(view->presentationAlpha(), 0.2);
    EXPECT_EQ(completed, 1);
}

// What the screen shows follows the presentation, and repainting only the
// damage of each frame keeps it identical to a full repaint.
TEST_F(AnimatorTest, TheScreenShowsThePresentation) {
    ui::Screen& screen = ui::Screen::mainScreen();
    // Starts from a full paint, so that what the later steps repaint is laid over a complete
    // picture.
    screen.displayAll();
    // Four steps of 0.125 s reach 0.5 s of this 1 s animation, so the view is still moving at each
    // snapshot.
    View::animateWithDuration(1, [&] { view->setFrame(kStart.offsetBy(200, 0)); });
    for (int step = 1; step <= 4; ++step) {
        ToolkitEnvironment::advance(0.125);  // runs a turn: repaints the damage
        auto partial = screen.snapshot();
        const Rect shown = view->presentationFrame();
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*partial, {shown.midX(), 50}), Color(1, 0, 0, 1)));
        // One point beyond the left edge finds a trail left unpainted behind the view; the point
        // beyond the right edge finds the view painted too far ahead.
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*partial, {shown.minX() - 1, 50}), Color::whiteColor()));
        EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*partial, {shown.maxX() + 1, 50}), Color::whiteColor()));
        // The snapshot of the partial repaint has to be taken before this call, which paints the
        // whole screen anew and would hide any damage that was missed.
        screen.displayAll();
        EXPECT_EQ(test::differingPixels(*partial, *screen.snapshot()), 0)
            << "step " << step << ": " << test::firstDifference(*partial, *screen.snapshot());
    }
}

TEST_F(AnimatorTest, ZeroDurationCompletesOnTheMainQueueNotInsideTheCall) {
    std::vector<bool> completions;
    View::animateWithDuration(
        0, [&] { view->setFrame(kTarget); }, [&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(view->frame(), kTarget);
    EXPECT_EQ(view->presentationFrame(), kTarget);
    EXPECT_FALSE(ui::Animator::shared().isAnimating());
    // The frame is already in place and nothing is animating, yet the completion is still waiting
    // for the next turn.
    EXPECT_FALSE(ui::MainQueue::shared().empty());
    ui::RunLoop::shared().runOnce();
    EXPECT_EQ(completions, std::vector<bool>{true});
    ui::RunLoop::shared().runOnce();
    EXPECT_EQ(completions, std::vector<bool>{true});
}

TEST_F(AnimatorTest, ABlockThatAnimatesNothingCompletesOnTheMainQueue) {
    int completed = 0;
    // Adding the flag counts calls with true, so 1 also proves that the block ended as finished.
    // The clock is not advanced: one turn is enough, without waiting for the duration.
    View::animateWithDuration(kDuration, [] {}, [&](bool finished) { completed += finished; });
    EXPECT_EQ(completed, 0);
    ui::RunLoop::shared().runOnce();
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatorTest, ChangesOutsideABlockAreNotAnimated) {
    view->setFrame(kTarget);
    EXPECT_EQ(view->presentationFrame(), kTarget);
    EXPECT_FALSE(ui::Animator::shared().isAnimating());
}

TEST_F(AnimatorTest, ANewAnimationTakesOverFromWhereTheViewIsShown) {
    int firstCompletions = 0, secondCompletions = 0;
    // This completion ignores its flag, so the test fixes how often it runs, not whether the
    // replaced animation counts as finished.
    View::animateWithDuration(kDuration, [&] { view->setFrame(kTarget); }, [&](bool) { ++firstCompletions; });
    ToolkitEnvironment::advance(0.15);
    const Rect midway = view->presentationFrame();
    // If the view had not moved yet, the check below that it does not jump would prove nothing.
    ASSERT_NE(midway, kStart);
    View::animateWithDuration(
        kDuration, [&] { view->setFrame(kStart); }, [&](bool finished) { secondCompletions += finished; });
    EXPECT_EQ(view->presentationFrame(), midway) << "the view must not jump";
    EXPECT_EQ(view->frame(), kStart);
    ToolkitEnvironment::advance(0.05);
    EXPECT_LT(view->presentationFrame().minX(), midway.minX());
    // With the 0.05 s above this makes 0.35 s, past the end of the second animation.
    ToolkitEnvironment::advance(kDuration);
    EXPECT_EQ(view->presentationFrame(), kStart);
    EXPECT_EQ(firstCompletions, 1);
    EXPECT_EQ(secondCompletions, 1);
}

TEST_F(AnimatorTest, TheBoundsOriginIsShownMovingAndItsContentWithIt) {
    // The child lies at y 40 in the view's own coordinates, so a bounds origin of y 40 brings it
    // to the view's top edge.
    auto child = View::create({0, 40, 20, 20});
    child->setBackgroundColor(Color(0, 0, 1, 1));
    view->addSubview(child);
    int completed = 0;
    View::animateWithDuration(
        kDuration, [&] { view->setBounds({0, 40, 100, 100}); }, [&](bool finished) { completed += finished; });
    EXPECT_EQ(view->bounds().origin, (ui::Point{0, 40}));
    EXPECT_EQ(view->presentationBoundsOrigin(), (ui::Point{0, 0}));
    EXPECT_EQ(view->presentationFrame(), kStart) << "the frame does not move";
    ToolkitEnvironment::advance(kDuration / 2);
    EXPECT_NEAR(view->presentationBoundsOrigin().y, 20, 1e-6) << "half way at half time";
    // On screen the child has moved up by the shown origin, 20 and not 40.
    ui::Screen::mainScreen().displayAll();
    auto shot = ui::Screen::mainScreen().snapshot();
    // With the origin shown at 20 the child covers y 20 to 40 on screen, so y 30 is blue and y 10
    // is the red view. Drawn with the model origin of 40 it would cover 0 to 20, and both colours
    // would be wrong.
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {10, 30}), Color(0, 0, 1, 1)));
    EXPECT_TRUE(test::colorsNear(test::colorAtPoint(*shot, {10, 10}), Color(1, 0, 0, 1)));
    ToolkitEnvironment::advance(kDuration);
    EXPECT_EQ(view->presentationBoundsOrigin(), (ui::Point{0, 40}));
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimatorTest, StoppingTheBoundsOriginShowsTheModelAndLeavesOtherPropertiesMoving) {
    std::vector<bool> completions;
    View::animateWithDuration(
        kDuration,
        [&] {
            view->setBounds({0, 40, 100, 100});
            view->setAlpha(0.5);
        },
        [&](bool finished) { completions.push_back(finished); });
    ToolkitEnvironment::advance(kDuration / 3);
    // The shared completion has to wait for the fade, and its flag stays true although one of the
    // two properties was cut short.
    ui::Animator::shared().stopBoundsOriginAnimation(*view);
    EXPECT_EQ(view->presentationBoundsOrigin(), (ui::Point{0, 40}));
    EXPECT_GT(view->presentationAlpha(), 0.5) << "the fade goes on";
    EXPECT_TRUE(completions.empty());
    ToolkitEnvironment::advance(kDuration);
    EXPECT_EQ(view->presentationAlpha(), 0.5);
    EXPECT_EQ(completions, std::vector<bool>{true});

    // With nothing else moving, the block ends unfinished.
    View::animateWithDuration(
        kDuration, [&] { view->setBounds({0, 0, 100, 100}); }, [&](bool finished) { completions.push_back(finished); });
    // No turn is run between this call and the checks, so the completion with false arrives during
    // the stop itself, unlike the queued one of a zero duration.
    ui::Animator::shared().stopBoundsOriginAnimation(*view);
    EXPECT_EQ(view->presentationBoundsOrigin(), (ui::Point{0, 0}));
    EXPECT_FALSE(ui::Animator::shared().isAnimating());
    EXPECT_EQ(completions, (std::vector<bool>{true, false}));
}

// Cancels its timer when the test ends, so it cannot fire in a later test.
struct TimerGuard {
    std::shared_ptr<ui::Timer> timer;
    ~TimerGuard() {
        // The timer may already have ended or been invalidated by the test, so invalidate() can be
        // called here on a timer that is no longer valid.
        if (timer) timer->invalidate();
    }
};

class TimerTest : public test::ToolkitTest {};

TEST_F(TimerTest, FiresOnceAfterItsInterval) {
    int fired = 0;
    // The guard is declared after the counter and so is destroyed before it; the timer is stopped
    // while the reference held by its block is still good.
    TimerGuard guard{ui::Timer::scheduledTimerWithTimeInterval(0.5, false, [&](ui::Timer&) { ++fired; })};
    EXPECT_TRUE(guard.timer->isValid());
    ToolkitEnvironment::advance(0.25);
    // The clock stands at 0.49 s, just short of the interval; the next step takes it to 0.51 s.
    ToolkitEnvironment::advance(0.24);
    EXPECT_EQ(fired, 0);
    ToolkitEnvironment::advance(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(guard.timer->isValid());
    ToolkitEnvironment::advance(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, RepeatsEveryInterval) {
    std::vector<double> firedAt;
    const double start = ToolkitEnvironment::clock().now();
    TimerGuard guard{ui::Timer::scheduledTimerWithTimeInterval(
        0.25, true, [&](ui::Timer&) { firedAt.push_back(ToolkitEnvironment::clock().now() - start); })};
    // Fires fall due at 0.25, 0.5, 0.75 and 1 s, and the next at 1.25 s is out of reach, hence
    // four.
    for (int step = 0; step < 21; ++step) ToolkitEnvironment::advance(0.05);  // 1.05 s
    ASSERT_EQ(firedAt.size(), 4u);
    for (std::size_t i = 0; i < firedAt.size(); ++i) {
        EXPECT_GE(firedAt[i], 0.25 * (i + 1) - 1e-9) << "fire " << i;
        // A fire can come up to one 0.05 s step late. The limits are measured from the start, so
        // lateness must not add up: the fourth fire has to come between 1 and 1.05 s.
        EXPECT_LE(firedAt[i], 0.25 * (i + 1) + 0.05 + 1e-9) << "fire " << i;
    }
    EXPECT_TRUE(guard.timer->isValid());
}

TEST_F(TimerTest, InvalidateStopsIt) {
    int fired = 0;
    TimerGuard outside{ui::Timer::scheduledTimerWithTimeInterval(0.1, true, [&](ui::Timer&) { ++fired; })};
    ToolkitEnvironment::advance(0.1);
    ToolkitEnvironment::advance(0.1);
    // Shows that the timer really was repeating, so the unchanged count afterwards is due to
    // invalidate().
    ASSERT_EQ(fired, 2);
    outside.timer->invalidate();
    ToolkitEnvironment::advance(0.1);
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(fired, 2);

    // From inside its own block.
    int selfFired = 0;
    TimerGuard inside{ui::Timer::scheduledTimerWithTimeInterval(0.1, true, [&](ui::Timer& timer) {
        // The block stops the timer through its argument, since the guard is still being built
        // when the block is written. Ten turns follow, so a timer that went on would pass 3.
        if (++selfFired == 3) timer.invalidate();
    })};
    for (int step = 0; step < 10; ++step) ToolkitEnvironment::advance(0.1);
    EXPECT_EQ(selfFired, 3);
    EXPECT_FALSE(inside.timer->isValid());
}

// A repeating timer that fell behind fires once for the missed intervals,
// and not again until time moves on.
TEST_F(TimerTest, ALateRepeatingTimerFiresOnceAndWaitsForTheNextInterval) {
    int fired = 0;
    TimerGuard guard{ui::Timer::scheduledTimerWithTimeInterval(0.25, true, [&](ui::Timer&) { ++fired; })};
    // One jump passes the due times 0.25, 0.5, 0.75 and 1 s, yet a single fire is expected.
    ToolkitEnvironment::advance(1.1);
    EXPECT_EQ(fired, 1);
    ui::RunLoop::shared().runOnce();
    ui::RunLoop::shared().runOnce();
    EXPECT_EQ(fired, 1) << "fired again with no time passing";
    // The next due time must lie beyond now; one left in the past would be due again at the
    // following turn.
    EXPECT_GT(ui::RunLoop::shared().nextTimerFireTime(), ToolkitEnvironment::clock().now());
    // Moves to 1.35 s, a full interval on, so the test holds whether the next fire is kept to the
    // old rhythm at 1.25 s or counted from the late one.
    ToolkitEnvironment::advance(0.25);
    EXPECT_EQ(fired, 2);
}

}  // namespace
