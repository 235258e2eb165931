// Pull to refresh on a table, driven by a finger.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Image.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "support/Finger.h"
#include "support/TableFixture.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;
using ui::Point;
using ui::Rect;
using ui::RefreshControl;

// Counts value-changed actions; can end refreshing from inside the action,
// as a screen that reloads at once does.
class RefreshWatcher : public ui::Object {
public:
    int fired = 0;
    bool endsAtOnce = false;
    void refresh(const std::shared_ptr<ui::Object>& sender) {
        // Counted before the refresh is ended, so the count is right whichever way endsAtOnce is
        // set.
        ++fired;
        // The cast is unchecked, so this action may be attached to a RefreshControl and nothing
        // else.
        if (endsAtOnce) std::static_pointer_cast<RefreshControl>(sender)->endRefreshing();
    }
};

class RefreshControlTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Ties the name "refresh:" to the method, as the target added below is given by that name
        // and not by a function.
        ui::ClassBuilder<RefreshWatcher>().action("refresh:", &RefreshWatcher::refresh).add();
        window = ToolkitEnvironment::makeScreenWindow();
        finger = std::make_unique<test::Finger>(window);
        table = ui::TableView::create({0, 0, 375, 600});
        window->addSubview(table);
        fixture = test::TableFixture::uniform({30}, 44);
        fixture->attach(*table);
        control = RefreshControl::create();
        table->setRefreshControl(control);
        watcher = std::make_shared<RefreshWatcher>();
        control->addTarget(watcher, "refresh:", ui::ControlEvent::ValueChanged);
        // Lays the table out now, so a test can read the control's frame without waiting for a
        // pass of the run loop.
        table->layoutIfNeeded();
    }

    // A finger drags the table down by `distance` and lifts; the bounce then ends.
    void pull(double distance) {
        const Point start{187, 300};
        finger->drag(start, {start.x, start.y + distance});
        ToolkitEnvironment::advance(1);
    }

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<test::Finger> finger;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<test::TableFixture> fixture;
    std::shared_ptr<RefreshControl> control;
    std::shared_ptr<RefreshWatcher> watcher;
};

TEST_F(RefreshControlTest, SitsAboveTheContent) {
    EXPECT_EQ(control->superview(), table.get());
    // With y at -kHeight and a height of kHeight, its lower edge is at 0, where the content
    // begins.
    EXPECT_EQ(control->frame(), (ui::Rect{0, -RefreshControl::kHeight, 375, RefreshControl::kHeight}));
    EXPECT_FALSE(control->isRefreshing());
}

// The finger travels 4 points less than needed, so the content comes down 2 points short of
// kPullDistance.
TEST_F(RefreshControlTest, APullShortOfTheDistanceFiresNothing) {
    // At half pace, a finger travel of twice the distance pulls exactly that far.
    pull(2 * RefreshControl::kPullDistance - 4);
    EXPECT_EQ(watcher->fired, 0);
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshControlTest, AFullPullFiresOnceAndTheSpinnerStaysUntilEndRefreshing) {
    // Measured in finger travel, not in content movement, hence the factor of two for the half
    // pace.
    EXPECT_DOUBLE_EQ(table->pullDistanceToRefresh(), 2 * RefreshControl::kPullDistance);
    const Point start{187, 300};
    // Holding and lifting are separate steps here, to show that the action waits for the release.
    finger->dragAndHold(start, {start.x, start.y + table->pullDistanceToRefresh()});
    EXPECT_EQ(watcher->fired, 0) << "nothing fires while the finger is down";
    finger->up({start.x, start.y + table->pullDistanceToRefresh()});
    EXPECT_EQ(watcher->fired, 1);
    EXPECT_TRUE(control->isRefreshing());
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight) << "the content rests below the spinner";
    // The top of the scroll range moves along with the content; with the minimum still at 0 the
    // resting place would lie outside the range.
    EXPECT_EQ(table->minimumContentOffset().y, -RefreshControl::kHeight);

    // 300 points of travel move the content 150, which would fire if the control were not
    // refreshing already.
    pull(300);
    EXPECT_EQ(watcher->fired, 1) << "a pull while refreshing fires nothing";
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);

    control->endRefreshing();
    EXPECT_FALSE(control->isRefreshing());
    // The offset is 0 at once, while the origin on show still has to travel there. Code that needs
    // what the user sees must ask presentationBoundsOrigin.
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->presentationBoundsOrigin().y, -RefreshControl::kHeight) << "the content moves back, animated";
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(table->presentationBoundsOrigin().y, 0);

    pull(300);
    EXPECT_EQ(watcher->fired, 2) << "after endRefreshing a pull fires again";
}

TEST_F(RefreshControlTest, EndingTheRefreshInsideTheActionLetsTheContentBackUp) {
    // endRefreshing now runs while the action is still being sent, before the control's own
    // handling of the release is over.
    watcher->endsAtOnce = true;
    pull(300);
    EXPECT_EQ(watcher->fired, 1);
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->presentationBoundsOrigin().y, 0);
    // A second pull shows that the early end did not leave the control stuck in its refreshing
    // state.
    pull(300);
    EXPECT_EQ(watcher->fired, 2);
}

// The first 100 points of travel bring the content back to its top at the finger's pace, and only
// the rest goes at half pace.
TEST_F(RefreshControlTest, TheTravelNeededCountsTheWayBackToTheTop) {
    table->setContentOffset({0, 100});
    EXPECT_DOUBLE_EQ(table->pullDistanceToRefresh(), 100 + 2 * RefreshControl::kPullDistance);
    const Point start{187, 300};
    // Two points less travel leave the content one point short of the pull distance.
    finger->drag(start, {start.x, start.y + table->pullDistanceToRefresh() - 2});
    EXPECT_EQ(watcher->fired, 0) << "two points short";
    ToolkitEnvironment::advance(1);
    // Puts the table back where the first drag began, so both drags start alike and differ in
    // travel alone.
    table->setContentOffset({0, 100});
    finger->drag(start, {start.x, start.y + table->pullDistanceToRefresh()});
    EXPECT_EQ(watcher->fired, 1);
}

TEST_F(RefreshControlTest, TheSpinnerShowsWhileRefreshing) {
    auto& screen = ui::Screen::mainScreen();
    // On white, whatever the samples find must have been drawn by the spinner.
    window->setBackgroundColor(ui::Color::whiteColor());
    // Points that are not white around the middle of the top 60 points of the screen.
    auto spinnerPixels = [&] {
        screen.displayAll();
        auto shot = screen.snapshot();
        int count = 0;
        // 70 columns by 44 rows of half-point samples. The tolerance of 0.1 lets nearly white ones
        // pass as white.
        for (double x = 170; x < 205; x += 0.5)
            for (double y = 18; y < 40; y += 0.5)
                if (!test::nearColor(test::colorAtPoint(*shot, {x, y}), ui::Color::whiteColor(), 0.1)) ++count;
        return count;
    };
    pull(300);
    ASSERT_TRUE(control->isRefreshing());
    EXPECT_GT(spinnerPixels(), 50) << "grey spokes in the band above the content";

    control->endRefreshing();
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(spinnerPixels(), 0) << "the first row, blank there, is back at the top";
}

// The spinner drawn on a white window, in a table at the top of the screen.
class RefreshSpinnerTest : public RefreshControlTest {
protected:
    void SetUp() override {
        RefreshControlTest::SetUp();
        window->setBackgroundColor(ui::Color::whiteColor());
    }

    // Half-point samples of `region` (screen points) that are not white, on a full repaint.
    int greyPoints(const Rect& region) {
        auto& screen = ui::Screen::mainScreen();
        screen.displayAll();
        auto shot = screen.snapshot();
        int count = 0;
        // A region without height, as band(0) returns, gives no samples and so a count of 0.
        for (double x = region.minX(); x < region.maxX(); x += 0.5)
            for (double y = region.minY(); y < region.maxY(); y += 0.5)
                if (!test::nearColor(test::colorAtPoint(*shot, {x, y}), ui::Color::whiteColor(), 0.1)) ++count;
        return count;
    }
    // The part of the band on show with the content `pulled` points down;
    // the left or right of the spinner's middle (x 187.5) only when asked.
    enum class Side { Both, Left, Right };
    static Rect band(double pulled, Side side = Side::Both) {
        // The control ends where the content begins, so it covers pulled - kHeight to pulled on
        // the screen, cut off at the top edge. For a band 60 points high, 20 pulled gives y 0 and
        // height 20, and 90 pulled gives y 30 and height 60.
        const double top = std::max(0.0, pulled - RefreshControl::kHeight);
        // The halves stop 1.5 points from the middle on either side, so what is drawn on the
        // middle line counts for neither.
        const double left = side == Side::Right ? 189 : 160, right = side == Side::Left ? 186 : 215;
        return {left, top, right - left, std::max(0.0, pulled - top)};
    }
    // Read from the control's dump. -1 means the dump has no such entry, which differs from 0, an
    // entry saying that no spoke is shown.
    int spokes() const {
        nlohmann::ordered_json dump;
        control->describe(dump);
        return dump.value("spokes", -1);
    }
    std::shared_ptr<const ui::Image> screenNow() {
        ui::Screen::mainScreen().displayAll();
        return ui::Screen::mainScreen().snapshot();
    }
    // Lets go after a full pull and lets the content come to rest below the band.
    void refresh() {
        pull(300);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(control->isRefreshing());
    }
};

TEST_F(RefreshSpinnerTest, ByDefaultTheBandIsBlankWhilePulledAndTheSpinnerStill) {
    EXPECT_FALSE(control->showsPullProgress());
    const Point start{187, 300};
    // 180 points of travel bring the content down 90, past the pull distance, so the release below
    // starts a refresh.
    finger->dragAndHold(start, {start.x, start.y + 2 * 90});
    EXPECT_EQ(greyPoints(band(90)), 0) << "nothing drawn while pulling";
    finger->up({start.x, start.y + 2 * 90});
    ToolkitEnvironment::advance(1);
    ASSERT_TRUE(control->isRefreshing());
    EXPECT_EQ(spokes(), -1) << "the dump is as before";
    auto first = screenNow();
    EXPECT_GT(greyPoints(band(RefreshControl::kHeight)), 50);
    // 20 frames are a third of a second, in which a spinner making 12 steps a second would have
    // moved on by four.
    for (int frame = 0; frame < 20; ++frame) ToolkitEnvironment::advance(1.0 / 60);
    EXPECT_EQ(test::differingPixels(*first, *screenNow()), 0) << "the spinner stands still";
}

// One finger pulls the content further and further down and holds it.
TEST_F(RefreshSpinnerTest, SpokesAppearClockwiseFromTheTopAsTheContentComesDown) {
    control->setShowsPullProgress(true);
    struct Step {
        // In points of content, not of finger travel.
        double pulled;
        // pulled * 12 / 80 rounded down and capped at 12: 6 gives 0.9 and so none, 79 gives 11.85
        // and so 11, and 95 would give 14.25 but stays at 12.
        int spokes;
    };
    // 12 spokes over the 80 points of the pull: one more every 6.67 points.
    const std::vector<Step> steps{{0, 0}, {6, 0}, {20, 3}, {40, 6}, {79, 11}, {80, 12}, {95, 12}};
    const Point start{187, 300};
    finger->down(start);
    finger->move({start.x, start.y + 11});  // the table takes the touch over
    int before = 0;
    for (const auto& [pulled, expected] : steps) {
        SCOPED_TRACE("pulled " + std::to_string(pulled));
        // The content follows at half the finger's pace.
        finger->move({start.x, start.y + 2 * pulled});
        ToolkitEnvironment::advance(1.0 / 60);
        // Stops here on a mismatch, since the spoke counts below hold for this exact distance.
        ASSERT_DOUBLE_EQ(table->contentOffset().y, -pulled);
        EXPECT_EQ(spokes(), expected);
        const int all = greyPoints(band(pulled)), left = greyPoints(band(pulled, Side::Left));
        if (expected == 0) {
            EXPECT_EQ(all, 0);
        }
        if (expected > 0) {
            EXPECT_GT(greyPoints(band(pulled, Side::Right)), 0) << "the first spokes lie right of the top";
        }
        // Six of the twelve spokes make up the right half of the ring, so the left must still be
        // blank.
        if (expected > 0 && expected <= 6) {
            EXPECT_EQ(left, 0) << "none past six o'clock yet";
        }
        if (expected > 6) {
            EXPECT_GT(left, 0);
        }
        // Holds while the band is still coming into view: each such step uncovers more of it and
        // adds spokes too.
        if (expected > 0 && pulled <= RefreshControl::kHeight) {
            EXPECT_GT(all, before) << "more of the spinner than a step before";
        }
        // From here the ring is complete, so a further pull need not add anything but must not
        // take anything away.
        if (pulled >= RefreshControl::kPullDistance) {
            EXPECT_GE(all, before);
        }
        before = all;
    }
    EXPECT_GT(before, 150) << "the whole ring past the pull";
    finger->up({start.x, start.y + 2 * 95});
    EXPECT_TRUE(control->isRefreshing());
    EXPECT_EQ(watcher->fired, 1);
}

TEST_F(RefreshSpinnerTest, AShortPullLeavesNoSpinner) {
    control->setShowsPullProgress(true);
    const Point start{187, 300};
    // 60 points of content is short of the 80 needed, yet enough for 60 * 12 / 80 = 9 spokes to be
    // showing.
    finger->dragAndHold(start, {start.x, start.y + 2 * 60});
    EXPECT_GT(greyPoints(band(60)), 0);
    finger->up({start.x, start.y + 2 * 60});
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(spokes(), 0);
    // Looked at before the clock moves on, while the band is still in view; a spinner left there
    // would be counted.
    EXPECT_EQ(greyPoints(band(60)), 0) << "gone while the content goes back up";
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(greyPoints(band(40)), 0) << "the first row, blank there, is back at the top";
}

TEST_F(RefreshSpinnerTest, WhileRefreshingItTurnsOnTheClockAndGoesWhenRefreshingEnds) {
    control->setShowsPullProgress(true);
    refresh();
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);
    EXPECT_EQ(spokes(), RefreshControl::kSpokes);
    // Moves the clock on frame by frame, as a running screen would, and not in one leap.
    auto frames = [](int count) {
        for (int frame = 0; frame < count; ++frame) ToolkitEnvironment::advance(1.0 / 60);
    };
    auto first = screenNow();
    EXPECT_GT(greyPoints(band(RefreshControl::kHeight)), 150);
    frames(15);  // a quarter of a second: three steps
    auto later = screenNow();
    EXPECT_GT(test::differingPixels(*first, *later), 0) << "the bright spoke has moved on";
    EXPECT_GT(greyPoints(band(RefreshControl::kHeight)), 150) << "still the whole ring";
    // 15 and 45 frames make 60, one second in all, so the bright spoke is back where the first
    // picture had it.
    frames(45);  // a whole turn after the first picture
    EXPECT_EQ(test::differingPixels(*first, *screenNow()), 0) << "one turn a second, on the run loop's clock";

    control->endRefreshing();
    EXPECT_EQ(table->presentationBoundsOrigin().y, -RefreshControl::kHeight) << "the band is still on show";
    EXPECT_EQ(greyPoints(band(RefreshControl::kHeight)), 0) << "and the spinner gone from it";
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(greyPoints(band(40)), 0) << "the first row, blank there, is back at the top";
    // 0 and not -1: with pull progress switched on the entry stays in the dump even when no spoke
    // is shown.
    EXPECT_EQ(spokes(), 0);
    pull(300);
    EXPECT_EQ(watcher->fired, 2) << "a pull fires again";
    EXPECT_EQ(spokes(), RefreshControl::kSpokes);
}

}  // namespace
