// The sketch detail from the shipped template: opened from the feed, or for
// a record made here.
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Comment.h"
#include "model/Sketch.h"
#include "platform/controllers/KeyboardManager.h"
#include "platform/controllers/NavigationController.h"
#include "platform/graphics/Image.h"
#include "platform/hosts/KeyPressDispatch.h"
#include "platform/lists/TableView.h"
#include "platform/lists/TableViewCell.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/runInBackground.h"
#include "platform/template/Storyboard.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/TextField.h"
#include "platform/views/Toolbar.h"
#include "platform/views/Window.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "screens/SketchFigures.h"
#include "support/Gate.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"
#include "support/ToolkitEnvironment.h"

namespace {

using test::ToolkitEnvironment;

// Both strings are taken by value and moved into the record, so a caller can pass temporaries or
// literals without an extra copy. Only the name and the text are set.
std::shared_ptr<Comment> commentBy(std::string username, std::string text) {
    auto comment = std::make_shared<Comment>();
    comment->username = std::move(username);
    comment->text = std::move(text);
    return comment;
}

// The artist and comment counts become real entries, since the screen counts those rather than
// reading a number: sketchWith(3, 10, 12, 2) holds artist0 to artist2, 10 lines, 12 upvotes and
// the remarks of user0 and user1. No image is set, so a screen showing the record has to load the
// picture from its url.
std::shared_ptr<Sketch> sketchWith(std::size_t artists, std::int64_t lines, std::int64_t upvotes,
                                   std::size_t comments) {
    auto sketch = std::make_shared<Sketch>();
    sketch->title = "Harbour";
    sketch->url = "images/sketches/lighthouse.png";
    sketch->lines = lines;
    sketch->upvotes = upvotes;
    for (std::size_t i = 0; i < artists; ++i) sketch->artists.push_back("artist" + std::to_string(i));
    for (std::size_t i = 0; i < comments; ++i)
        sketch->addComment(commentBy("user" + std::to_string(i), "remark " + std::to_string(i)));
    return sketch;
}

class CommentTest : public test::ToolkitTest {
protected:
    // A failed assertion here makes googletest skip the test body, so the tests use screen_
    // without checking it again.
    void SetUp() override {
        ToolkitTest::SetUp();
        screen_ = test::openFeed();
        ASSERT_TRUE(screen_.feed);
    }
    // The run loop is drained before the base class tears down, so work a test left queued, such
    // as a picture load, completes while the toolkit still stands.
    void TearDown() override {
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }

    // The detail screen for `sketch`, pushed on the feed's stack and settled.
    std::shared_ptr<CommentController> open(const std::shared_ptr<Sketch>& sketch) {
        // The scene is built by its identifier instead of by tapping a row, so a record the feed
        // does not hold can be shown too. The cast gives null when the scene has another class,
        // and the callers assert on the result.
        auto detail = std::dynamic_pointer_cast<CommentController>(
            screen_.board->instantiateViewControllerForScene("detail"));
        if (!detail) return nullptr;
        // The record goes in before the push, so it is there when the screen fills its labels and
        // its table.
        detail->sketch = sketch;
        screen_.navigation->pushViewController(detail, true);
        ToolkitEnvironment::settle();
        return detail;
    }
    static std::string title(const std::weak_ptr<ui::Button>& button) {
        return button.lock()->titleForState(0).value_or("<none>");
    }
    // Runs the actions directly, without touching the Send button. The bar is opened first so that
    // the field has the focus, and the text is inserted as if typed, so it equals what is sent
    // only if the field was empty before. A successful send leaves it empty, which lets calls
    // follow one another.
    static void send(CommentController& detail, const std::string& text) {
        detail.openCommentBar(nullptr);
        detail.userTextField.lock()->insertText(text);
        detail.sendComment(nullptr);
    }

    // googletest builds a new fixture for each test, so every test starts with its own feed, board
    // and navigation stack, and nothing pushed by one is seen by the next.
    test::FeedScreen screen_;
};

TEST_F(CommentTest, ShowsTheSketchAndOneRowPerComment) {
    auto sketch = sketchWith(3, 10, 12, 2);
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->titleLabel.lock()->text(), "Harbour");
    EXPECT_EQ(detail->captionLabel.lock()->text(), "3 artists, 10 lines");
    EXPECT_EQ(title(detail->upvoteButton), "12");
    EXPECT_EQ(title(detail->commentButton), "2");
    EXPECT_EQ(detail->view()->backgroundColor(), ui::Color::colorWithWhiteAlpha(0.96, 1));
    auto picture = detail->imageView.lock();
    EXPECT_TRUE(picture->layer().masksToBounds());
    EXPECT_EQ(picture->layer().borderColor(), ui::Color(0, 0, 0, 0.1));
    auto table = detail->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // Rows keep the order in which the comments were added: row 0 reads user0 and "remark 0", row
    // 1 reads user1 and "remark 1".
    for (std::int64_t row = 0; row < 2; ++row) {
        auto cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "commentCell");
        EXPECT_EQ(cell->textLabel()->text(), "user" + std::to_string(row));
        ASSERT_TRUE(cell->detailTextLabel());
        EXPECT_EQ(cell->detailTextLabel()->text(), "remark " + std::to_string(row));
    }
}

// There is no singular form, so a count of one still reads "1 artists". A sketch without comments
// shows "0" on the button rather than a blank, and its table has no rows.
TEST_F(CommentTest, NumbersReadTheSameWordsWhateverTheirSize) {
    auto one = open(sketchWith(1, 1, 0, 0));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->captionLabel.lock()->text(), "1 artists, 1 lines");
    EXPECT_EQ(title(one->commentButton), "0");
    EXPECT_EQ(one->tableView()->numberOfRowsInSection(0), 0);
}

// Each tap works on the button's title alone, 12 to 13 to 14, while the record stays at 12.
TEST_F(CommentTest, UpvotingRaisesTheButtonOnlyAndANewOpeningShowsTheRecord) {
    auto sketch = sketchWith(3, 10, 12, 0);
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    auto upvote = detail->upvoteButton.lock();
    ToolkitEnvironment::tap(*upvote);
    EXPECT_EQ(title(detail->upvoteButton), "13");
    ToolkitEnvironment::tap(*upvote);
    EXPECT_EQ(title(detail->upvoteButton), "14");
    EXPECT_EQ(sketch->upvotes, 12);
    screen_.navigation->popViewControllerAnimated(false);
    ToolkitEnvironment::settle();
    // open() builds a new screen instead of bringing back the popped one, so its title comes from
    // the record again: 12, not 14.
    EXPECT_EQ(title(open(sketch)->upvoteButton), "12");
}

// An unset `before` is a button that never got a title; it counts as zero, so one raise gives "1".
struct UpvoteCase {
    std::optional<std::string> before;
    std::string after;
};

class UpvoteTitleTest : public ::testing::TestWithParam<UpvoteCase> {};

// The new number is worked out from the title text alone, with no sketch involved: "12" is read as
// a number, raised and written back as "13". Negative titles count upwards as well, from "-5" to
// "-4".
TEST_P(UpvoteTitleTest, RaisesTheNumberInTheNormalTitle) {
    auto button = ui::Button::create();
    button->setTitle(GetParam().before, 0);
    raiseUpvoteTitle(button);
    EXPECT_EQ(button->titleForState(0), GetParam().after);
}

// The largest count stays as it is rather than wrapping to a negative number.
INSTANTIATE_TEST_SUITE_P(Titles, UpvoteTitleTest,
                         ::testing::Values(UpvoteCase{std::nullopt, "1"}, UpvoteCase{"12", "13"},
                                           UpvoteCase{"0", "1"}, UpvoteCase{"-5", "-4"},
                                           UpvoteCase{"9223372036854775806", "9223372036854775807"},
                                           UpvoteCase{"9223372036854775807", "9223372036854775807"}));

TEST_F(CommentTest, SendingAddsARowSignedAnonymousAardvarkAndKeepsTheKeyboard) {
    auto sketch = sketchWith(2, 5, 1, 1);
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    auto field = detail->userTextField.lock();
    auto table = detail->tableView();

    detail->openCommentBar(nullptr);
    EXPECT_TRUE(field->isFirstResponder());
    // Nothing has been typed yet, so this send must leave the record, the table and the button at
    // the one comment they began with.
    detail->sendComment(nullptr);
    EXPECT_EQ(sketch->comments.size(), 1u) << "an empty text sends nothing";
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(title(detail->commentButton), "1");

    // The second text is three spaces: only a truly empty field is refused, and blanks are not
    // trimmed away.
    for (const std::string text : {"Nice!", "   "}) {
        send(*detail, text);
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(field->isFirstResponder());
        ASSERT_EQ(sketch->comments.back()->text, text) << "the text goes as typed, spaces and all";
        EXPECT_EQ(sketch->comments.back()->username, "anonymous aardvark");
        // The index of the new row. After the first send there are 2 comments, so last is 1, the
        // table has 2 rows and the button reads "2"; after the second send it is 2, with 3 rows.
        const auto last = static_cast<std::int64_t>(sketch->comments.size()) - 1;
        EXPECT_EQ(table->numberOfRowsInSection(0), last + 1);
        EXPECT_EQ(title(detail->commentButton), std::to_string(last + 1));
        // The row count and the button are right as soon as sendComment returns, but the new row's
        // cell can be asked for only once the table has laid it out.
        ToolkitEnvironment::settle();
        auto cell = table->cellForRowAtIndexPath({0, last});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "anonymous aardvark");
        EXPECT_EQ(cell->detailTextLabel()->text(), text);
    }
}

// Return in the comment field, through the key path of the window and the
// script's `key`, is the Send button.
TEST_F(CommentTest, ReturnInTheCommentFieldSendsIt) {
    auto sketch = sketchWith(2, 5, 1, 0);
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    auto field = detail->userTextField.lock();
    detail->openCommentBar(nullptr);
    field->insertText("Nice!");
    // The key goes to the first responder, so the bar has to be open by now. A true result means
    // that the key was handled, which also holds below, where the field is empty and nothing is
    // sent.
    EXPECT_TRUE(ui::dispatchKeyPress({"return"}));
    ASSERT_EQ(sketch->comments.size(), 1u);
    EXPECT_EQ(sketch->comments.back()->text, "Nice!");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder()) << "the keyboard stays, as after Send";
    EXPECT_EQ(title(detail->commentButton), "1");
    EXPECT_TRUE(ui::dispatchKeyPress({"return"}));
    EXPECT_EQ(sketch->comments.size(), 1u) << "an empty field sends nothing";
    // Sending leaves the field focused, so the test ends the editing itself.
    field->resignFirstResponder();
}

TEST_F(CommentTest, ACommentAddedHereShowsOnTheFeedsRow) {
    auto feedTable = screen_.feed->tableView();
    // The feed's own record is used here, not a made one: the feed and the detail screen share the
    // same object, which is how the comment reaches the row.
    auto sketch = (*screen_.feed->feedItems)[0];
    const auto before = sketch->comments.size();
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    EXPECT_FALSE(screen_.navigation->isToolbarHidden()) << "the comment bar shows";
    send(*detail, "Nice!");
    ASSERT_EQ(sketch->comments.size(), before + 1);
    ToolkitEnvironment::tap(*screen_.navigation->navigationBar()->backButton());
    ASSERT_TRUE(ToolkitEnvironment::settle());
    ASSERT_EQ(screen_.navigation->topViewController(), screen_.feed);
    EXPECT_FALSE(detail->userTextField.lock()->isFirstResponder()) << "going back ends the editing";
    // The row shows the record again once it is configured again: scrolled
    // away, then back into view.
    for (std::int64_t away : {feedTable->numberOfRowsInSection(0) - 1, std::int64_t{0}}) {
        feedTable->scrollToRowAtIndexPath({0, away}, ui::TableView::ScrollPosition::Top, false);
        feedTable->layoutIfNeeded();
    }
    auto row = feedTable->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(row->viewWithTag(30))->titleForState(0),
              std::to_string(before + 1));
}

TEST_F(CommentTest, APictureLoadedHereStaysInTheRecordForTheFeed) {
    auto sketch = sketchWith(1, 2, 3, 0);
    auto gate = std::make_shared<test::Gate>();
    // This job is queued before the screen opens and occupies the worker until the gate opens, so
    // the picture load waits behind it and the empty image view can be observed. The job holds its
    // own share of the gate, which therefore lives as long as the wait.
    ui::runInBackground([gate] { gate->wait(); }, [] {});
    auto detail = open(sketch);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->imageView.lock()->image(), nullptr) << "empty until the load completes";
    gate->open();
    ASSERT_TRUE(test::TestRunLoop::runUntilIdle());
    auto loaded = sketch->image.get();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(detail->imageView.lock()->image(), loaded);

    // The second screen finds the picture in the record and shows that same image object, so the
    // worker stays idle.
    auto again = open(sketch);
    EXPECT_TRUE(ui::BackgroundActivity::shared().idle()) << "a loaded picture needs no work";
    EXPECT_EQ(again->imageView.lock()->image(), loaded);
}

// A screen size, and whether the row of a comment sent there starts out
// under the comment bar and the keyboard, so the table has to scroll.
struct CommentBarCase {
    ui::Size size;
    bool scrolls;
};

class SentCommentTest : public test::ToolkitTest, public ::testing::WithParamInterface<CommentBarCase> {
protected:
    // The size is set before the test body opens the feed, so the window has it from the start.
    // The keyboard manager has to be on for the keyboard to lift the comment bar.
    void SetUp() override {
        ToolkitTest::SetUp();
        ToolkitEnvironment::configureScreen(GetParam().size);
        ui::KeyboardManager::sharedManager()->setEnabled(true);
    }
    void TearDown() override {
        // The manager is shared by the whole process, so it is switched off again, or later tests
        // would run with it.
        ui::KeyboardManager::sharedManager()->setEnabled(false);
        test::TestRunLoop::runUntilIdle();
        ToolkitTest::TearDown();
    }
};

// In window space, which is the screen's: the window covers it.
ui::Rect shownFrame(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

TEST_P(SentCommentTest, TheNewRowShowsAboveTheCommentBar) {
    auto feed = test::openFeed();
    ASSERT_TRUE(feed.feed);
    auto detail = std::dynamic_pointer_cast<CommentController>(feed.board->instantiateViewControllerForScene("detail"));
    ASSERT_TRUE(detail);
    // One comment exists already, so the one sent below lands in row 1.
    detail->sketch = sketchWith(2, 5, 1, 1);
    feed.navigation->pushViewController(detail, true);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    detail->openCommentBar(nullptr);
    ASSERT_TRUE(ToolkitEnvironment::settle());
    auto table = detail->tableView();
    // Taken after the keyboard and the bar have settled, so that only a scroll caused by the
    // sending counts as a change.
    const ui::Point offsetBefore = table->contentOffset();

    detail->userTextField.lock()->insertText("Nice!");
    detail->sendComment(nullptr);
    ASSERT_TRUE(ToolkitEnvironment::settle());

    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell) << "the new row is laid out";
    const ui::Rect row = shownFrame(*cell);
    const ui::Rect bar = shownFrame(*feed.navigation->toolbar());
    // y grows downwards, so the row is clear of the bar when its bottom edge is at or above the
    // bar's top edge.
    EXPECT_LE(row.maxY(), bar.minY()) << "the row lies above the comment bar";
    EXPECT_GE(row.minY(), shownFrame(*feed.navigation->navigationBar()).maxY()) << "and below the navigation bar";
    EXPECT_NEAR(bar.maxY(), ui::Keyboard::shared().frame().minY(), 0.01) << "the bar sits on the keyboard";
    EXPECT_TRUE(detail->userTextField.lock()->isFirstResponder()) << "the keyboard stays";
    // Both directions are checked: the two smaller screens must scroll, and on the 428 by 926 one
    // the offset must stay exactly as it was.
    EXPECT_EQ(table->contentOffset() != offsetBefore, GetParam().scrolls)
        << "the table scrolls only when the row would be covered";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, SentCommentTest,
                         ::testing::Values(CommentBarCase{{320, 568}, true}, CommentBarCase{{375, 667}, true},
                                           CommentBarCase{{428, 926}, false}),
                         [](const auto& info) {
                             // The casts drop the fraction, giving names such as 320x568. Without
                             // them std::to_string would write 320.000000, and googletest does not
                             // accept a dot in a test name.
                             return std::to_string(static_cast<int>(info.param.size.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.height));
                         });

}  // namespace
