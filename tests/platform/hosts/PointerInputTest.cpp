/*
 * Drives a pointer with presses, moves, releases and cancels in screen points and checks which
 * touch callbacks reach a view inside an offset window. The view writes each callback down as a
 * phase and a whole-number location, so a test compares an entire sequence at once. Three tests
 * call the pointer directly with rising times; the last runs scripts through the headless runner
 * and expects the same log format and the same rules.
 */
#include "platform/hosts/PointerInput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hosts/HeadlessRunner.h"
#include "platform/hosts/Script.h"
#include "platform/views/Touch.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "support/ScratchDirectory.h"
#include "support/ToolkitEnvironment.h"

namespace {

// Writes down every touch callback with the location in its own space.
class TouchLog : public ui::View {
public:
    using View::View;
    void touchesBegan(const ui::TouchSet& t, const ui::Event*) override { note("began", t); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event*) override { note("moved", t); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event*) override { note("ended", t); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event*) override { note("cancelled", t); }
    std::vector<std::string> log;

private:
    // Needs at least one touch in the set, since the result of `anyObject` is used unchecked. The
    // casts cut fractions off toward zero.
    void note(const char* phase, const ui::TouchSet& touches) {
        const auto p = touches.anyObject()->locationInView(this);
        log.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
    }
};

class PointerInputTest : public test::ToolkitTest {
protected:
    // The window's origin (0, 300) plus the view's (100, 0) puts the view's corner at screen (100,
    // 300), so a press at (110, 310) is logged as 10,10.
    void SetUp() override {
        ToolkitTest::SetUp();
        // A window in the lower half of the screen, a view inside it.
        window_ = test::ToolkitEnvironment::makeWindow({0, 300, 375, 367});
        view_ = std::make_shared<TouchLog>(ui::Rect(100, 0, 100, 100));
        window_->addSubview(view_);
    }
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<TouchLog> view_;
    ui::PointerInput pointer_;
};

TEST_F(PointerInputTest, PressDragReleaseIsOneTouchSequenceCapturedByItsView) {
    pointer_.press({110, 310}, 1);
    EXPECT_TRUE(pointer_.isPressed());
    pointer_.move({150, 350}, 2);
    pointer_.move({150, 350}, 3);  // no movement, no event
    // Less the view's corner this is (20 - 100, 100 - 300) = -80,-200: the touch stays with the
    // view it began in.
    pointer_.move({20, 100}, 4);   // outside the view and the window
    pointer_.release({25, 90}, 5);
    EXPECT_FALSE(pointer_.isPressed());
    EXPECT_EQ(view_->log, (std::vector<std::string>{"began 10,10", "moved 50,50", "moved -80,-200", "ended -75,-210"}));
}

TEST_F(PointerInputTest, LosingFocusWhilePressedCancelsAtTheLastPoint) {
    pointer_.press({110, 310}, 1);
    pointer_.move({120, 330}, 2);
    // Only a time is passed, so the location has to come from the last move: (120, 330) is 20,30
    // in the view. The release and move after it must add nothing to the log.
    pointer_.cancel(3);
    pointer_.release({130, 340}, 4);
    pointer_.move({140, 350}, 5);
    EXPECT_EQ(view_->log, (std::vector<std::string>{"began 10,10", "moved 20,30", "cancelled 20,30"}));
}

TEST_F(PointerInputTest, MotionWithoutAPressAndPressesOnNothingSendNothing) {
    pointer_.move({110, 310}, 1);
    // The window starts at y = 300, so this press hits nothing and leaves the pointer unpressed.
    // The move and release that follow do cross the view, but no touch is under way to carry them.
    pointer_.press({10, 10}, 2);  // no window there
    EXPECT_FALSE(pointer_.isPressed());
    pointer_.move({110, 310}, 3);
    pointer_.release({110, 310}, 4);
    EXPECT_TRUE(view_->log.empty());
}

// Script touches are the same finger: a move to where it is sends nothing,
// a cancel or a second touch-down ends the touch where the finger last was.
TEST_F(PointerInputTest, ScriptTouchesFollowThePointersRules) {
    struct Case {
        std::string script;
        std::vector<std::string> log;
    };
    // A drag touches down at its first point, moves through the others and lifts at the last; the
    // repeated 150 350 gives a single "moved 50,50". In the final case the second `down` cancels
    // the old touch at 20,30 before its own "began".
    const std::vector<Case> cases{
        {"down 110 310\nmove 120 330\ncancel\n", {"began 10,10", "moved 20,30", "cancelled 20,30"}},
        {"down 110 310\nmove 110 310\nmove 150 350\nup 150 350\n", {"began 10,10", "moved 50,50", "ended 50,50"}},
        {"drag 110 310 150 350 150 350 20 100\n", {"began 10,10", "moved 50,50", "moved -80,-200", "ended -80,-200"}},
        {"down 110 310\nmove 120 330\ndown 150 350\nup 160 360\n",
         {"began 10,10", "moved 20,30", "cancelled 20,30", "began 50,50", "ended 60,60"}},
    };
    const test::ScratchDirectory out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // One view serves all the cases, so what the previous script logged has to go first.
        view_->log.clear();
        std::string error;
        auto script = ui::Script::parse(c.script, error);
        ASSERT_TRUE(script) << error;
        ui::HeadlessRunner runner(out.path(), test::ToolkitEnvironment::sharedClock());
        ASSERT_EQ(runner.run(*script), ui::HeadlessRunner::kExitOk) << runner.error();
        EXPECT_EQ(view_->log, c.log);
    }
}

}  // namespace
