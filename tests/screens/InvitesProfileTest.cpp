// The invites and profile screens from the shipped template, reached by the
// feed's bar buttons; both switch their list with a segmented control.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Artist.h"
#include "model/Invite.h"
#include "model/SampleData.h"
#include "model/Sketch.h"
#include "platform/controllers/NavigationController.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/SegmentedControl.h"
#include "platform/views/Window.h"
#include "screens/FeedTableViewController.h"
#include "screens/InvitesViewController.h"
#include "screens/ProfileViewController.h"
#include "support/Finger.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// The cast result is dereferenced unchecked, so the tag must belong to a label inside the cell; a
// view of another class would give null.
std::string labelText(ui::TableViewCell& cell, std::int64_t tag) {
    return std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))->text();
}

// Opens the feed for both groups of tests below. Each derived fixture runs this SetUp first,
// because its own screen is reached by tapping a bar button of feed_.
class SocialScreenTest : public test::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        feed_ = test::openFeed();
        ASSERT_TRUE(feed_.feed);
    }
    void TearDown() override {
        // Queued work runs out while the toolkit environment still stands; the base class TearDown
        // comes after.
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }

    // The screen the feed's bar button leads to, settled.
    template <class Screen>
    std::shared_ptr<Screen> openFromFeed(const std::shared_ptr<ui::BarButtonItem>& item) {
        ToolkitEnvironment::tap(*item->view());
        ToolkitEnvironment::settle();
        // The cast gives null when a screen of another class is on top, for example when the tap
        // pushed nothing and the feed is still there, so each derived SetUp asserts the result.
        return std::dynamic_pointer_cast<Screen>(feed_.navigation->topViewController());
    }
    // Goes through a touch instead of setting the index, so the control reacts as it does to a
    // user. The segment's rect is in the control's own coordinates, which is why its centre is
    // converted before the tap.
    static void tapSegment(ui::SegmentedControl& control, std::int64_t segment) {
        const ui::Rect rect = control.rectForSegmentAtIndex(segment);
        ToolkitEnvironment::tap(control.convertPointToView({rect.midX(), rect.midY()}, nullptr));
        ToolkitEnvironment::settle();
    }
    void pull() {
        test::Finger finger(feed_.window);
        // The drag covers twice kPullDistance plus 20, well past the distance itself; a distance
        // of 60 would take it from y 250 to y 390. Settling then lets the refresh finish before
        // the checks.
        finger.drag({187, 250}, {187, 250 + 2 * ui::RefreshControl::kPullDistance + 20});
        ToolkitEnvironment::settle();
    }

    test::FeedScreen feed_;
};

class InvitesTest : public SocialScreenTest {
protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        invites_ = openFromFeed<InvitesViewController>(feed_.feed->navigationItem()->rightBarButtonItems()[0]);
        ASSERT_TRUE(invites_);
        table_ = invites_->tableView();
    }
    std::string header() { return invites_->titleForHeaderInSection(*table_, 0).value_or(""); }
    // Has the controller configure a cell itself, so rows that are not on screen can be checked
    // too. Tag 11 is the label with the sentence.
    std::string sentence(std::int64_t row) {
        return labelText(*invites_->cellForRowAtIndexPath(*table_, {0, row}), 11);
    }

    std::shared_ptr<InvitesViewController> invites_;
    std::shared_ptr<ui::TableView> table_;
};

// The expected names are read from the sample data here, so records can be added to either list
// without changing the test as long as the lengths stay different.
TEST_F(InvitesTest, TheSegmentChoosesTheListTheHeaderAndTheSentences) {
    const auto friends = readSampleData<Invite>("invites");
    const auto open = readSampleData<Invite>("invites2");
    ASSERT_NE(friends.size(), open.size()) << "the lists differ in length, so the counts tell them apart";
    auto control = invites_->inviteSwitch.lock();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(header(), "Sketch with friends!");
    ASSERT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(friends.size()));
    for (std::size_t row = 0; row < friends.size(); ++row)
        EXPECT_EQ(sentence(static_cast<std::int64_t>(row)), friends[row]->firstname + " invited you!");

    tapSegment(*control, 1);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(header(), "Sketch with the public!");
    ASSERT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(open.size()));
    for (std::size_t row = 0; row < open.size(); ++row)
        EXPECT_EQ(sentence(static_cast<std::int64_t>(row)), "Created by " + open[row]->firstname);
    // The header is given both as a title and as a label view, and the two must agree after the
    // switch.
    auto shown = std::dynamic_pointer_cast<ui::Label>(invites_->viewForHeaderInSection(*table_, 0));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), "Sketch with the public!");
    EXPECT_EQ(shown->textColor(), ui::Color::lightGrayColor());
    EXPECT_EQ(shown->font().fontName(), "Avenir Book");
    EXPECT_EQ(shown->font().pointSize(), 17);
}

// Changes the controller's own records, so the next cell configured reads the empty name. The
// space beside the missing name stays in both sentences.
TEST_F(InvitesTest, AnEmptyFirstNameLeavesTheRestOfTheSentence) {
    (*invites_->invites)[0]->firstname = "";
    (*invites_->anonymous)[0]->firstname = "";
    EXPECT_EQ(sentence(0), " invited you!");
    // The index is set in code, and the next cell already uses the other sentence with no tap or
    // settling in between.
    invites_->inviteSwitch.lock()->setSelectedSegmentIndex(1);
    EXPECT_EQ(sentence(0), "Created by ");
}

// The check mark comes from configuring a cell while its index path is selected. The tapped cell
// was configured earlier and stays unmarked; asking the controller for row 1 again gives the mark,
// and row 2 shows that unselected rows get none.
TEST_F(InvitesTest, ARowConfiguredWhileSelectedShowsTheCheckMark) {
    auto cell = table_->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    ToolkitEnvironment::tap(*cell);
    ToolkitEnvironment::settle();
    ASSERT_EQ(table_->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCell::AccessoryType::None) << "selecting alone marks nothing";
    EXPECT_EQ(invites_->cellForRowAtIndexPath(*table_, {0, 1})->accessoryType(),
              ui::TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(invites_->cellForRowAtIndexPath(*table_, {0, 2})->accessoryType(),
              ui::TableViewCell::AccessoryType::None);
}

// Compares record pointers, not contents: the sample data reads the same each time, so a new
// object is what shows a second read. The list of the unselected segment must be renewed too.
TEST_F(InvitesTest, APullReadsBothListsAgain) {
    auto friendBefore = (*invites_->invites)[0];
    auto openBefore = (*invites_->anonymous)[0];
    pull();
    EXPECT_FALSE(table_->refreshControl()->isRefreshing());
    EXPECT_NE((*invites_->invites)[0], friendBefore);
    EXPECT_NE((*invites_->anonymous)[0], openBefore);
}

class ProfileTest : public SocialScreenTest {
protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        profile_ = openFromFeed<ProfileViewController>(feed_.feed->navigationItem()->leftBarButtonItems()[0]);
        ASSERT_TRUE(profile_);
        table_ = profile_->tableView();
    }

    std::shared_ptr<ProfileViewController> profile_;
    std::shared_ptr<ui::TableView> table_;
};

TEST_F(ProfileTest, TheHeaderIsTheTemplatesWithARingedPicture) {
    // The outlets are weak references, so each is locked before use.
    EXPECT_EQ(profile_->nameLabel.lock()->text(), "Lucía Fernández");
    EXPECT_EQ(profile_->joinDateLabel.lock()->text(), "Drawing since March 2026");
    auto icon = profile_->iconImageView.lock();
    EXPECT_TRUE(icon->image());
    EXPECT_EQ(icon->layer().cornerRadius(), 50);
    EXPECT_EQ(icon->layer().borderWidth(), 4);
}

TEST_F(ProfileTest, FriendsOnTheFirstSegmentSketchesOnTheOther) {
    const auto friends = readSampleData<Artist>("friends");
    const auto sketches = readSampleData<Sketch>("feed");
    ASSERT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(friends.size()));
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), 119);
    EXPECT_EQ(labelText(*table_->cellForRowAtIndexPath({0, 0}), 10), friends[0]->firstname);

    auto control = profile_->displaySwitch.lock();
    tapSegment(*control, 1);
    ASSERT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(sketches.size()));
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 0}).height(), 325);
    auto row = table_->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "sketchCell");
    EXPECT_EQ(labelText(*row, 50), sketches[0]->title);
    // This summary and the 42 below are fixed to the first record of the feed sample, so a change
    // to that record needs a change here.
    EXPECT_EQ(labelText(*row, 40), "3 artists, 31 lines");

    auto upvote = std::dynamic_pointer_cast<ui::Button>(row->viewWithTag(20));
    ASSERT_EQ(upvote->titleForState(0), "42");
    ToolkitEnvironment::tap(*upvote);
    EXPECT_EQ(upvote->titleForState(0), "43");
    // The tap raised the number in the button's title to 43 but left the record at 42, so the two
    // differ from here on.
    EXPECT_EQ((*profile_->sketches)[0]->upvotes, 42);

    tapSegment(*control, 0);
    EXPECT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(friends.size()));
    // Comes last because it takes the friends away. The controller is asked directly, with no
    // reload of the table.
    profile_->friends.reset();
    EXPECT_EQ(profile_->numberOfRowsInSection(*table_, 0), 0) << "an absent list has no rows";
}

TEST_F(ProfileTest, APullReadsBothListsAgain) {
    auto friendBefore = (*profile_->friends)[0];
    auto sketchBefore = (*profile_->sketches)[0];
    pull();
    EXPECT_FALSE(table_->refreshControl()->isRefreshing());
    EXPECT_NE((*profile_->friends)[0], friendBefore);
    EXPECT_NE((*profile_->sketches)[0], sketchBefore);
}

}  // namespace
