// Pull to refresh on a table, driven by a finger.
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/ClassRegistry.h"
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
using ui::RefreshControl;

// Counts value-changed actions; can end refreshing from inside the action,
// as a screen that reloads at once does.
class RefreshWatcher : public ui::Object {
public:
    int fired = 0;
    // When true, refresh() calls endRefreshing while the control is still sending its action, so a
    // test sets it before the pull.
    bool endsAtOnce = false;
    void refresh(const std::shared_ptr<ui::Object>& sender) {
        ++fired;
        // The cast is unchecked. It holds because the fixture adds the watcher as a target of a
        // RefreshControl and of nothing else.
        if (endsAtOnce) std::static_pointer_cast<RefreshControl>(sender)->endRefreshing();
    }
};

class RefreshControlTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Ties the method to the name that addTarget is given below; the two strings must agree
        // for the action to reach refresh().
        ui::ClassBuilder<RefreshWatcher>().action("refresh:", &RefreshWatcher::refresh).add();
        window = ToolkitEnvironment::makeScreenWindow();
        finger = std::make_unique<test::Finger>(window);
        table = ui::TableView::create({0, 0, 375, 600});
        window->addSubview(table);
        // Thirty rows of 44 points make 1320 points of content in a table 600 points high, so
        // there is room to scroll as well as to pull.
        fixture = test::TableFixture::uniform({30}, 44);
        fixture->attach(*table);
        control = RefreshControl::create();
        table->setRefreshControl(control);
        watcher = std::make_shared<RefreshWatcher>();
        control->addTarget(watcher, "refresh:", ui::ControlEvent::ValueChanged);
        table->layoutIfNeeded();
    }

    // A finger drags the table down by `distance` and lifts; the bounce then ends.
    void pull(double distance) {
        // A pull of 300 takes the finger from y 300 to y 600, the bottom edge of the table. The
        // second of clock time after the lift lets the content settle, so the callers read offsets
        // at rest.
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
    // The control's bottom edge lies on y 0 of the content, so at offset 0 it is out of view and a
    // negative offset uncovers it.
    EXPECT_EQ(control->frame(), (ui::Rect{0, -RefreshControl::kHeight, 375, RefreshControl::kHeight}));
    EXPECT_FALSE(control->isRefreshing());
}

TEST_F(RefreshControlTest, APullShortOfTheDistanceFiresNothing) {
    // At half pace, a finger travel of twice the distance pulls exactly that far.
    pull(2 * RefreshControl::kPullDistance - 4);
    // Four points less of finger travel are two points less of pull, so the content stops just
    // short of the distance.
    EXPECT_EQ(watcher->fired, 0);
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshControlTest, AFullPullFiresOnceAndTheSpinnerStaysUntilEndRefreshing) {
    EXPECT_DOUBLE_EQ(table->pullDistanceToRefresh(), 2 * RefreshControl::kPullDistance);
    const Point start{187, 300};
    finger->dragAndHold(start, {start.x, start.y + table->pullDistanceToRefresh()});
    EXPECT_EQ(watcher->fired, 0) << "nothing fires while the finger is down";
    finger->up({start.x, start.y + table->pullDistanceToRefresh()});
    // No time has passed since the lift: the action is sent from within up(), before the content
    // comes to rest.
    EXPECT_EQ(watcher->fired, 1);
    EXPECT_TRUE(control->isRefreshing());
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight) << "the content rests below the spinner";
    // While refreshing, the upper scroll limit itself moves up by the height of the spinner, which
    // is why the content can rest there.
    EXPECT_EQ(table->minimumContentOffset().y, -RefreshControl::kHeight);

    pull(300);
    EXPECT_EQ(watcher->fired, 1) << "a pull while refreshing fires nothing";
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);

    control->endRefreshing();
    EXPECT_FALSE(control->isRefreshing());
    // The offset takes its final value at once, while the presentation origin is what the screen
    // shows on the way. The two agree again when the animation is over.
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->presentationBoundsOrigin().y, -RefreshControl::kHeight) << "the content moves back, animated";
    ToolkitEnvironment::advance(1);
    EXPECT_EQ(table->presentationBoundsOrigin().y, 0);

    pull(300);
    EXPECT_EQ(watcher->fired, 2) << "after endRefreshing a pull fires again";
}

TEST_F(RefreshControlTest, EndingTheRefreshInsideTheActionLetsTheContentBackUp) {
    watcher->endsAtOnce = true;
    pull(300);
    EXPECT_EQ(watcher->fired, 1);
    EXPECT_FALSE(control->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->presentationBoundsOrigin().y, 0);
    pull(300);
    EXPECT_EQ(watcher->fired, 2);
}

TEST_F(RefreshControlTest, TheTravelNeededCountsTheWayBackToTheTop) {
    table->setContentOffset({0, 100});
    // Down to offset 0 the content follows the finger point for point, and past it at half pace.
    // From offset 100 that makes 100 points plus twice the pull distance.
    EXPECT_DOUBLE_EQ(table->pullDistanceToRefresh(), 100 + 2 * RefreshControl::kPullDistance);
    const Point start{187, 300};
    finger->drag(start, {start.x, start.y + table->pullDistanceToRefresh() - 2});
    EXPECT_EQ(watcher->fired, 0) << "two points short";
    ToolkitEnvironment::advance(1);
    // The first drag ended past the top, so the offset has to be put back for the second one to
    // need the same travel.
    table->setContentOffset({0, 100});
    finger->drag(start, {start.x, start.y + table->pullDistanceToRefresh()});
    EXPECT_EQ(watcher->fired, 1);
}

TEST_F(RefreshControlTest, TheSpinnerShowsWhileRefreshing) {
    auto& screen = ui::Screen::mainScreen();
    window->setBackgroundColor(ui::Color::whiteColor());
    // Points that are not white around the middle of the top 60 points of the screen.
    auto spinnerPixels = [&] {
        screen.displayAll();
        auto shot = screen.snapshot();
        int count = 0;
        // Samples every half point: 70 columns by 44 rows, 3080 points in all, of which more than
        // 50 must differ from white while the spinner shows.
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

}  // namespace
