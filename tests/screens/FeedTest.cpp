// The feed from the shipped template, reached as a user reaches it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/SampleData.h"
#include "model/Sketch.h"
#include "platform/controllers/NavigationController.h"
#include "platform/controllers/StoryboardSegue.h"
#include "platform/graphics/Image.h"
#include "platform/lists/RefreshControl.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/runInBackground.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "support/Finger.h"
#include "support/Gate.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// What a sketch row shows, read off its parts by tag.
struct RowText {
    std::string title, statistics, upvotes, comments;
    // Compares all four texts, so a single EXPECT_EQ covers what a row shows.
    friend bool operator==(const RowText&, const RowText&) = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowText. A failure then prints the row as {Lighthouse at dusk | 3 artists, 31 lines | 42 | 3}.
void PrintTo(const RowText& row, std::ostream* os) {
    *os << "{" << row.title << " | " << row.statistics << " | " << row.upvotes << " | " << row.comments << "}";
}

class FeedTest : public test::ToolkitTest {
protected:
    // feed_ and table_ are shortcuts into screen_, set only once the feed is known to exist. The
    // assertion stops the test before its body would use them unset.
    void SetUp() override {
        ToolkitTest::SetUp();
        screen_ = test::openFeed();
        ASSERT_TRUE(screen_.feed);
        feed_ = screen_.feed;
        table_ = feed_->tableView();
    }
    void TearDown() override {
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }

    // The table holds cells just for rows in or near view, so the row is scrolled to the middle
    // and laid out before its cell is asked for. The scrolling can hand an earlier cell to another
    // row, so a cell from a previous call may show a different sketch afterwards.
    std::shared_ptr<ui::TableViewCell> row(std::int64_t index) {
        table_->scrollToRowAtIndexPath({0, index}, ui::TableView::ScrollPosition::Middle, false);
        ToolkitEnvironment::settle();
        return table_->cellForRowAtIndexPath({0, index});
    }
    static std::shared_ptr<ui::Button> button(ui::TableViewCell& cell, std::int64_t tag) {
        return std::dynamic_pointer_cast<ui::Button>(cell.viewWithTag(tag));
    }
    static std::shared_ptr<ui::ImageView> picture(ui::TableViewCell& cell) {
        return std::dynamic_pointer_cast<ui::ImageView>(cell.viewWithTag(10));
    }
    // The parts are found by their tags in the template: 50 is the title, 40 the statistics, 20
    // the upvote button and 30 the comment button. A button without a title reads as an empty
    // text.
    static RowText textOf(ui::TableViewCell& cell) {
        auto label = [&](std::int64_t tag) { return std::dynamic_pointer_cast<ui::Label>(cell.viewWithTag(tag))->text(); };
        return {label(50), label(40), button(cell, 20)->titleForState(0).value_or(""),
                button(cell, 30)->titleForState(0).value_or("")};
    }
    // Builds the texts from the record in the same order as textOf, so the two can be compared
    // whole.
    static RowText expectedFor(const Sketch& sketch) {
        return {sketch.title, std::to_string(sketch.artists.size()) + " artists, " + std::to_string(sketch.lines) + " lines",
                std::to_string(sketch.upvotes), std::to_string(sketch.comments.size())};
    }
    // The sizes are asserted before the loop, which indexes by the file's count. A failed
    // assertion leaves only this helper; the calling test goes on.
    void expectRowsShow(const std::vector<std::shared_ptr<Sketch>>& file) {
        ASSERT_TRUE(feed_->feedItems);
        ASSERT_EQ(feed_->feedItems->size(), file.size());
        ASSERT_EQ(table_->numberOfRowsInSection(0), static_cast<std::int64_t>(file.size()));
        for (std::size_t i = 0; i < file.size(); ++i) {
            auto cell = row(static_cast<std::int64_t>(i));
            ASSERT_TRUE(cell) << i;
            EXPECT_EQ(textOf(*cell), expectedFor(*file[i])) << "row " << i;
        }
    }

    test::FeedScreen screen_;
    std::shared_ptr<FeedTableViewController> feed_;
    std::shared_ptr<ui::TableView> table_;
};

TEST_F(FeedTest, ShowsTheSketchesOfFeedInTallFramedRows) {
    expectRowsShow(readSampleData<Sketch>("feed"));
    auto first = row(0);
    // The loop above compares rows with records read from the same file, so this row is also
    // checked against fixed words.
    EXPECT_EQ(textOf(*first), (RowText{"Lighthouse at dusk", "3 artists, 31 lines", "42", "3"}));
    EXPECT_EQ(table_->numberOfSections(), 1);
    EXPECT_EQ(table_->rectForRowAtIndexPath({0, 7}).height(), 325);
    EXPECT_EQ(table_->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_EQ(first->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(feed_->view()->backgroundColor(), ui::Color::colorWithWhiteAlpha(0.96, 1));
    auto frame = picture(*first);
    EXPECT_TRUE(frame->layer().masksToBounds());
    EXPECT_EQ(frame->layer().borderWidth(), 1.0);
    EXPECT_EQ(frame->layer().borderColor(), ui::Color(0, 0, 0, 0.1));
    // The view shows the very image object the record keeps. Two nulls would be equal as well, so
    // the next line checks that there is a picture at all.
    EXPECT_EQ(frame->image(), (*feed_->feedItems)[0]->image.get());
    EXPECT_TRUE(frame->image());

    auto newSketch = feed_->newSketchButton.lock();
    // 187.5 is the middle of a screen 375 wide.
    EXPECT_EQ(newSketch->center().x, 187.5);
    EXPECT_EQ(newSketch->layer().cornerRadius(), 65);
    EXPECT_TRUE(newSketch->clipsToBounds());
}

TEST_F(FeedTest, UpvotingRaisesOnlyTheButtonUntilTheRowIsConfiguredAgain) {
    auto cell = row(0);
    auto upvote = button(*cell, 20);
    ASSERT_EQ(upvote->titleForState(0), "42");
    ToolkitEnvironment::tap(*upvote);
    EXPECT_EQ(upvote->titleForState(0), "43");
    ToolkitEnvironment::tap(*upvote);
    EXPECT_EQ(upvote->titleForState(0), "44");
    // Two taps raised the title from 42 to 44, yet the record keeps 42, and that is what the row
    // returns to when it is filled again.
    EXPECT_EQ((*feed_->feedItems)[0]->upvotes, 42);
    EXPECT_EQ(table_->indexPathForSelectedRow(), std::nullopt) << "the tap stayed on the button";
    EXPECT_EQ(screen_.navigation->viewControllers().size(), 1u) << "the tap did not open the sketch";

    // Showing row 7 moves row 0 out of view, so the next call has its cell configured from the
    // record once more.
    row(7);
    EXPECT_EQ(button(*row(0), 20)->titleForState(0), "42");
}

TEST_F(FeedTest, APullReadsFeed2AndStopsTheSpinner) {
    test::Finger finger(screen_.window);
    // The finger travels two pull distances and 20 more before it lifts, well beyond the distance
    // the control asks for, so the release starts a refresh.
    finger.drag({187, 250}, {187, 250 + 2 * ui::RefreshControl::kPullDistance + 20});
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_FALSE(table_->refreshControl()->isRefreshing());
    EXPECT_EQ(table_->contentOffset().y, 0) << "the content went back under the band";
    expectRowsShow(readSampleData<Sketch>("feed2"));
    test::TestRunLoop::runUntilIdle();
}

TEST_F(FeedTest, ThePullShowsTheSpinnerGrowingWithIt) {
    auto control = table_->refreshControl();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->showsPullProgress()) << "the template turns the spinner on";
    test::Finger finger(screen_.window);
    const ui::Point held{187, 250 + ui::RefreshControl::kPullDistance};
    // The finger stays down, so the control is caught in the middle of a pull, before any release.
    finger.dragAndHold({187, 250}, held);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    nlohmann::ordered_json described;
    control->describe(described);
    // A missing "spokes" entry counts as 0, so the check fails both when no spokes are drawn and
    // when the control does not report them.
    EXPECT_GT(described.value("spokes", 0), 0) << described.dump();
    // The finger is lifted where it was held, so the touch is over and its effects have settled
    // before the fixture is torn down.
    finger.up(held);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    test::TestRunLoop::runUntilIdle();
}

TEST_F(FeedTest, ALoadedPictureShowsAgainWithoutWork) {
    // Every row shown once, every picture loaded.
    for (std::int64_t index = 0; index < table_->numberOfRowsInSection(0); ++index) row(index);
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    auto sketch = (*feed_->feedItems)[1];
    auto loaded = sketch->image.get();
    ASSERT_TRUE(loaded);
    // Row 1 has to leave the view first, so that the next call fills a cell for it again instead
    // of finding the old one untouched.
    row(7);
    auto cell = row(1);
    EXPECT_TRUE(ui::BackgroundActivity::shared().idle());
    EXPECT_EQ(picture(*cell)->image(), loaded);
}

// A row reused for another sketch while its first picture is still on the
// worker ends up with the picture of the sketch it shows last.
TEST_F(FeedTest, AReusedRowGetsThePictureOfTheSketchItShowedWhenTheLoadWasQueued) {
    // Fresh records without pictures, and a worker held at a gate.
    feed_->refreshFeed(nullptr);
    auto gate = std::make_shared<test::Gate>();
    // Loads queued after this job wait behind it, so no picture can arrive while the cell changes
    // hands.
    ui::runInBackground([gate] { gate->wait(); }, [] {});
    auto cell = row(0);
    // This pointer is kept to the end: it stays the image view of the same cell, whichever sketch
    // that cell shows by then.
    auto view = picture(*cell);
    EXPECT_EQ(view->image(), nullptr) << "nothing loaded yet";
    // Scroll until that very cell shows another sketch.
    std::int64_t reusedFor = -1;
    // Goes down the rows until the table hands out the cell that row 0 had, compared by pointer.
    // -1 means not found yet, and the first match ends the loop.
    for (std::int64_t index = 1; index < table_->numberOfRowsInSection(0) && reusedFor < 0; ++index)
        if (row(index) == cell) reusedFor = index;
    ASSERT_GE(reusedFor, 0) << "the first row's cell was never reused";
    gate->open();
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    const auto& sketches = *feed_->feedItems;
    // The first sketch's load is not lost: its picture is kept in its record, although the cell
    // has moved on and must not show it.
    EXPECT_TRUE(sketches[0]->image.get());
    EXPECT_EQ(view->image(), sketches[static_cast<std::size_t>(reusedFor)]->image.get());
    EXPECT_NE(view->image(), sketches[0]->image.get());
}

TEST_F(FeedTest, ARowTapOpensItsSketchAndTheFeedKeepsNoSelection) {
    auto cell = row(3);
    // The picture takes no action of its own, unlike the buttons, so the tap goes through to the
    // row and opens the sketch.
    ToolkitEnvironment::tap(*picture(*cell));
    ASSERT_TRUE(ToolkitEnvironment::settle());
    auto detail = std::dynamic_pointer_cast<CommentController>(screen_.navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sketch, (*feed_->feedItems)[3]) << "the very record, not a copy";
    EXPECT_FALSE(screen_.navigation->isToolbarHidden());
    EXPECT_EQ(table_->indexPathForSelectedRow(), std::nullopt);

    screen_.navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    EXPECT_EQ(screen_.navigation->topViewController(), feed_);
    EXPECT_TRUE(screen_.navigation->isToolbarHidden()) << "the feed hides the toolbar each time it appears";
    EXPECT_EQ(table_->indexPathForSelectedRow(), std::nullopt);
}

// A transition other than "showSketch" hands nothing over.
class OtherSegue : public ui::StoryboardSegue {
public:
    using ui::StoryboardSegue::StoryboardSegue;
    // The segue is only handed to prepareForSegue and no screen is to be shown, so performing it
    // does nothing.
    void perform() override {}
};

TEST_F(FeedTest, OnlyTheShowSketchTransitionGetsARecord) {
    auto detail = std::dynamic_pointer_cast<CommentController>(
        screen_.board->instantiateViewControllerForScene("detail"));
    ASSERT_TRUE(detail);
    table_->selectRowAtIndexPath({0, 2}, false, ui::TableView::ScrollPosition::None);
    // The sender is null in all three calls, so the record can come only from the selected row.
    // The two other identifiers go first, while the detail screen is still empty; then
    // "showSketch" hands over record 2, the one for the row selected above.
    feed_->prepareForSegue(OtherSegue("newSketch", feed_, detail), nullptr);
    EXPECT_EQ(detail->sketch, nullptr);
    feed_->prepareForSegue(OtherSegue("", feed_, detail), nullptr);
    EXPECT_EQ(detail->sketch, nullptr);
    feed_->prepareForSegue(OtherSegue("showSketch", feed_, detail), nullptr);
    EXPECT_EQ(detail->sketch, (*feed_->feedItems)[2]);
}

}  // namespace
