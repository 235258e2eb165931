// The session setup from the shipped template, reached from the feed.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/SampleData.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "screens/CheckMarkDecoration.h"
#include "screens/FeedTableViewController.h"
#include "screens/SessionSetupTableViewController.h"
#include "support/Finger.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Looks through the avatar's direct subviews for the overlay, so one nested deeper would not
// count. The cell must have a view tagged kAvatarTag, since the lookup result is used unchecked.
bool marked(ui::TableViewCell& cell) {
    auto avatar = cell.viewWithTag(kAvatarTag);
    for (const auto& view : avatar->subviews())
        if (view->tag() == kCheckOverlayTag) return true;
    return false;
}

class SessionSetupTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        feed_ = test::openFeed();
        ASSERT_TRUE(feed_.feed);
        setup_ = test::openSessionSetup(feed_);
        ASSERT_TRUE(setup_);
        table_ = setup_->tableView();
    }
    void TearDown() override {
        // Lets queued work finish before the base class TearDown.
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }

    // Scrolls the row to the middle first, since a tap needs the cell on screen, and without
    // animation so that the cell can be fetched right away. A second call for the same row
    // deselects it, which the toolbar tests rely on.
    void tapRow(std::int64_t section, std::int64_t row) {
        table_->scrollToRowAtIndexPath({section, row}, ui::TableView::ScrollPosition::Middle, false);
        ToolkitEnvironment::tap(*table_->cellForRowAtIndexPath({section, row}));
        ToolkitEnvironment::settle();
    }
    bool toolbarHidden() const { return feed_.navigation->isToolbarHidden(); }

    test::FeedScreen feed_;
    std::shared_ptr<SessionSetupTableViewController> setup_;
    std::shared_ptr<ui::TableView> table_;
};

TEST_F(SessionSetupTest, ATitleSectionAndTheFriendsOfFriends) {
    const auto friends = readSampleData<Artist>("friends");
    ASSERT_EQ(table_->numberOfSections(), 2);
    EXPECT_EQ(table_->numberOfRowsInSection(0), 2);
    ASSERT_EQ(table_->numberOfRowsInSection(1), static_cast<std::int64_t>(friends.size()));
    const char* titles[] = {"Add title", "Invite some friends"};
    for (std::int64_t section = 0; section < 2; ++section) {
        auto header = std::dynamic_pointer_cast<ui::Label>(setup_->viewForHeaderInSection(*table_, section));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->text(), titles[section]);
    }
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), 75);
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 1}).height(), 50);
    // Row 7 needs at least eight records in the friends sample.
    EXPECT_EQ(table_->rectForRowAtIndexPath({1, 7}).height(), 120);
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0})->reuseIdentifier(), "textCell");
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 1})->reuseIdentifier(), "switchCell");
    auto first = table_->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(first->viewWithTag(10))->text(), friends[0]->firstname);
    EXPECT_TRUE(table_->allowsMultipleSelection());
    EXPECT_EQ(table_->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_EQ(setup_->view()->backgroundColor(), ui::Color::colorWithWhiteAlpha(0.96, 1));
    EXPECT_TRUE(toolbarHidden());
}

// The four taps leave one, two, one and then no friends selected, and the toolbar must hide at the
// last step alone. The marks are read from cells fetched again from the table after the taps.
TEST_F(SessionSetupTest, TheToolbarShowsWhileAFriendIsChosenAndHidesWithTheLast) {
    tapRow(1, 0);
    EXPECT_FALSE(toolbarHidden());
    EXPECT_TRUE(marked(*table_->cellForRowAtIndexPath({1, 0})));
    tapRow(1, 1);
    EXPECT_TRUE(marked(*table_->cellForRowAtIndexPath({1, 0})));
    EXPECT_TRUE(marked(*table_->cellForRowAtIndexPath({1, 1})));
    tapRow(1, 0);
    EXPECT_FALSE(marked(*table_->cellForRowAtIndexPath({1, 0})));
    EXPECT_FALSE(toolbarHidden()) << "another friend is still chosen";
    tapRow(1, 1);
    EXPECT_FALSE(marked(*table_->cellForRowAtIndexPath({1, 1})));
    EXPECT_TRUE(toolbarHidden());
}

// Showing and hiding follow different conditions. Selecting a row of section 0 does not bring the
// toolbar, but it counts as a remaining selection: when the friend in row 2 is deselected, row 1
// of section 0 is still selected, so the toolbar stays.
TEST_F(SessionSetupTest, ASelectedTitleSectionRowKeepsTheToolbar) {
    tapRow(0, 1);
    EXPECT_TRUE(toolbarHidden()) << "only friends bring the toolbar";
    tapRow(1, 2);
    EXPECT_FALSE(toolbarHidden());
    tapRow(1, 2);
    EXPECT_FALSE(toolbarHidden()) << "the switch row is still selected";
}

TEST_F(SessionSetupTest, TheToolbarHidesEachTimeTheScreenIsAboutToShow) {
    tapRow(1, 0);
    ASSERT_FALSE(toolbarHidden());
    // Called directly, without leaving the screen. The toolbar hides but the selection is kept, so
    // after this call a friend is selected with no toolbar showing.
    setup_->viewWillAppear(false);
    EXPECT_TRUE(toolbarHidden());
    EXPECT_EQ(table_->indexPathsForSelectedRows().size(), 1u) << "the friend stays chosen";
}

TEST_F(SessionSetupTest, APullReadsFriendsAgainAndStopsTheSpinner) {
    auto firstBefore = (*setup_->friends)[0];
    test::Finger finger(feed_.window);
    finger.drag({187, 250}, {187, 250 + 2 * ui::RefreshControl::kPullDistance + 20});
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(table_->refreshControl()->isRefreshing());
    ASSERT_TRUE(setup_->friends);
    // The pointers differ because the list was built anew, while the names match because the
    // sample data is the same.
    EXPECT_NE((*setup_->friends)[0], firstBefore) << "fresh records";
    EXPECT_EQ((*setup_->friends)[0]->firstname, firstBefore->firstname);
}

TEST_F(SessionSetupTest, LetsDrawPutsTheTurnInTheSetupsPlace) {
    // Choosing a friend brings the toolbar before the start item is looked up.
    tapRow(1, 3);
    auto start = test::letsDrawItem(*setup_);
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->view());
    ToolkitEnvironment::tap(*start->view());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    const auto& stack = feed_.navigation->viewControllers();
    // The setup is replaced, not covered: pushing the whiteboard on top of it would leave three
    // controllers. The feed is therefore directly below the whiteboard.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], feed_.feed);
    EXPECT_EQ(stack[1]->sceneId(), "whiteboard");
}

}  // namespace
