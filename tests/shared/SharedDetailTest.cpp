// A shared sketch's detail against a real sketch server: its comments and
// upvotes are the server's, and "Take a turn" opens the whiteboard on its
// lines.
#include <gtest/gtest.h>

#include "drawing/WhiteboardView.h"
#include "drawing/WhiteboardViewController.h"
#include "model/SharedSketch.h"
#include "platform/controllers/AlertController.h"
#include "platform/controllers/NavigationController.h"
#include "platform/template/Storyboard.h"
#include "platform/views/BarButtonItem.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationItem.h"
#include "platform/views/TextField.h"
#include "screens/CommentController.h"
#include "screens/FeedTableViewController.h"
#include "shared/ServerSocialSource.h"
#include "shared/ServerTurn.h"
#include "shared/SharedServerFixture.h"
#include "support/ShippedTemplate.h"
#include "support/TestRunLoop.h"

namespace {

using test::lineOf;
using test::TestRunLoop;
using test::ToolkitEnvironment;

// Shows bob the detail of a sketch that ann has put on the server. SetUp sends ann's lines first,
// then makes bob's server source the current one, and only then opens the feed, so the feed's one
// item comes from the server. Each test opens the detail from that item, acts on the screen as bob
// and, where the server matters, asks it directly. The run loop must go idle after an action
// before its effect is checked.
class SharedDetailTest : public test::SharedServerFixture {
protected:
    // A sketch of ann's with two lines, and bob's view of it.
    void SetUp() override {
        // Comes first because it provides the server and the users that the lines below rely on.
        SharedServerFixture::SetUp();
        auto turn = ServerTurn::onNewSketch(ann, "Harbour", true, {});
        for (const auto& line : drawn) turn->lineFinal(line);
        // All lines must be stored before the id is read and the feed opened; otherwise the feed
        // could show a sketch without them, or none.
        ASSERT_TRUE(TestRunLoop::runUntil([&] { return turn->linesSent() == drawn.size(); }));
        sketchId = *turn->sketchId();
        SocialSource::setCurrent(std::make_shared<ServerSocialSource>(bob, "bob", server->baseAddress()));
        screen = test::openFeed();
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        ASSERT_EQ(screen.feed->feedItems->size(), 1u);
    }

    // The detail of the feed's sketch, loaded and its comments read.
    std::shared_ptr<CommentController> openDetail() {
        auto detail = std::dynamic_pointer_cast<CommentController>(
            screen.board->instantiateViewControllerWithIdentifier(CommentController::kScene));
        // Set before the push, so the screen has its sketch by the time it loads.
        detail->sketch = screen.feed->feedItems->front();
        screen.navigation->pushViewController(detail, true);
        // EXPECT, because a fatal ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(TestRunLoop::runUntilIdle());
        ToolkitEnvironment::settle();
        return detail;
    }
    static std::string title(const std::weak_ptr<ui::Button>& button) {
        return button.lock()->titleForState(0).value_or("<none>");
    }
    // Finds the item by its title, not its position. Null means that no turn is offered, which one
    // test expects.
    static std::shared_ptr<ui::BarButtonItem> takeTurnItem(const CommentController& detail) {
        for (const auto& item : detail.navigationItem()->rightBarButtonItems())
            if (item->title() == CommentController::kTakeTurnTitle) return item;
        return nullptr;
    }

    const std::vector<std::shared_ptr<const Line>> drawn{lineOf({{40, 100}, {300, 120}}),
                                                         lineOf({{60, 300}, {200, 250}, {320, 330}})};
    std::int64_t sketchId = 0;
    test::FeedScreen screen;
};

TEST_F(SharedDetailTest, CommentsAndUpvotesAreTheServersAndCountOncePerPerson) {
    // Added after the feed was read in SetUp, so the count of 1 below shows that opening the
    // detail fetches the comments anew.
    askOnWorker(ann, "/data/add_comment", {{"sketch_id", std::to_string(sketchId)}, {"text", "first!"}});
    auto detail = openDetail();
    EXPECT_EQ(detail->sketch->comments.size(), 1u);
    EXPECT_EQ(title(detail->commentButton), "1");

    detail->openCommentBar(nullptr);
    detail->userTextField.lock()->insertText("Lovely boats!");
    detail->sendComment(nullptr);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    EXPECT_EQ(title(detail->commentButton), "2");
    // The second press must neither add an upvote nor take the first back: the title stays "1"
    // both times.
    for (int i = 0; i < 2; ++i) {
        detail->upvote(detail->upvoteButton.lock());
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        EXPECT_EQ(title(detail->upvoteButton), "1");
    }

    // Asked as ann, past bob's screen, so the totals are those stored and not just those shown.
    const auto stored = askOnWorker(ann, "/data/get_sketch", {{"sketch_id", std::to_string(sketchId)}});
    ASSERT_TRUE(stored.done());
    EXPECT_EQ(stored.reply["sketch"]["upvotes"], 1);
    ASSERT_EQ(stored.reply["comments"].size(), 2u);
    // Index 1, since ann's "first!" came before it.
    EXPECT_EQ(stored.reply["comments"][1]["author"], "bob");
    EXPECT_EQ(stored.reply["comments"][1]["text"], "Lovely boats!");
}

TEST_F(SharedDetailTest, ACommentTheServerDoesNotTakeGoesBackIntoTheFieldAndAnAlertSaysWhy) {
    auto detail = openDetail();
    // Stopped only once the detail has loaded, so the sending is what fails and not the opening.
    ASSERT_EQ(server->stop(), 0);
    detail->openCommentBar(nullptr);
    detail->userTextField.lock()->insertText("Lovely boats!");
    detail->sendComment(nullptr);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    ToolkitEnvironment::settle();
    EXPECT_EQ(detail->userTextField.lock()->text(), "Lovely boats!");
    // Still "0": a comment that was not taken must not stay in the count.
    EXPECT_EQ(title(detail->commentButton), "0");
    // The cast gives null both when nothing is presented and when it is another kind of screen, so
    // the next check covers both.
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(detail->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Comment not sent");
}

TEST_F(SharedDetailTest, TakeATurnOpensTheWhiteboardWithTheSketchsLinesBeneathAFreshAllowance) {
    auto detail = openDetail();
    auto item = takeTurnItem(*detail);
    ASSERT_TRUE(item);
    detail->takeTurn(item);
    // The whiteboard is looked up only after the pending work is done, since the sketch's lines
    // have to come from the server.
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    ToolkitEnvironment::settle();
    auto turn = std::dynamic_pointer_cast<WhiteboardViewController>(screen.navigation->topViewController());
    ASSERT_TRUE(turn);
    auto& canvas = static_cast<WhiteboardView&>(*turn->view());
    // The sketch's two lines lie in baseLines, apart from the turn's own in lines(). They use up
    // nothing: the label still offers all 10 and the undo count is full.
    ASSERT_EQ(canvas.baseLines().size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(canvas.baseLines()[i]->points, drawn[i]->points);
    EXPECT_TRUE(canvas.lines().empty());
    EXPECT_EQ(turn->remainingUndoCount, WhiteboardViewController::kUndoBudget);
    EXPECT_EQ(turn->instructionLabel.lock()->text(), "10 lines. make them count!");

    // The turn's lines join the same sketch.
    auto sink = std::dynamic_pointer_cast<ServerTurn>(turn->lineSink);
    ASSERT_TRUE(sink);
    // Handed straight to the sink, without drawing, to check which sketch it feeds: the same id,
    // and 2 + 1 = 3 lines when ann reads them.
    sink->lineFinal(lineOf({{10, 10}, {20, 20}}));
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return sink->linesSent() == 1; }));
    EXPECT_EQ(sink->sketchId(), sketchId);
    EXPECT_EQ(linesOnServer(ann, sketchId).size(), drawn.size() + 1);
}

TEST_F(SharedDetailTest, WithTheSampleDataTheDetailHasNoTurnToTake) {
    // Replaces the source from SetUp before the detail opens. The feed was opened with the
    // server's source, so the current source decides whether a turn is offered.
    SocialSource::setCurrent(nullptr);
    auto detail = openDetail();
    EXPECT_FALSE(takeTurnItem(*detail));
    // Checks the whole right side, so a turn button under another title would fail too.
    EXPECT_TRUE(detail->navigationItem()->rightBarButtonItems().empty());
}

}  // namespace
