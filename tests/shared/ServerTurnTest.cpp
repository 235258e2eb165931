// A turn's lines on their way to the sketch server: in order, as drawn,
// waiting while the server is away and never lost.
#include "shared/ServerTurn.h"

#include <gtest/gtest.h>

#include "shared/SharedServerFixture.h"
#include "support/TestRunLoop.h"

namespace {

using test::lineOf;
using test::TestRunLoop;
using test::ToolkitEnvironment;

// Runs ServerTurn against a real server process and reads the results back with separate requests,
// so the checks do not rest on the turn's own counters alone. A test hands over lines with
// lineFinal, then lets TestRunLoop work until they are sent or nothing is left to do. Retries wait
// on the toolkit's clock, which the tests move forward themselves. The users ann and bob, the
// server and its database come from the fixture.
class ServerTurnTest : public test::SharedServerFixture {
protected:
    // Plays the run loop, a retry's wait at a time, until `done` holds.
    static bool waitAcrossRetries(const std::function<bool()>& done) {
        // Each round lets pending work finish and checks before moving the clock, so no time
        // passes once `done` holds. Stepping by the longest wait makes any shorter retry due as
        // well. The bound of 20 rounds turns a line that never arrives into a failure instead of a
        // hang.
        for (int round = 0; round < 20; ++round) {
            if (!TestRunLoop::runUntilIdle()) return false;
            if (done()) return true;
            ToolkitEnvironment::advance(ServerTurn::kLongestRetrySeconds);
        }
        return done();
    }

    // Compares what the pointers lead to, since lines read back are new objects. Position counts,
    // so lines swapped on the way fail. The size check returns from this helper only; the calling
    // test goes on.
    static void expectSameLines(const std::vector<std::shared_ptr<const Line>>& stored,
                                const std::vector<std::shared_ptr<const Line>>& drawn) {
        ASSERT_EQ(stored.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_EQ(stored[i]->color, drawn[i]->color);
            EXPECT_EQ(stored[i]->width, drawn[i]->width);
            EXPECT_EQ(stored[i]->points, drawn[i]->points);
        }
    }
};

TEST_F(ServerTurnTest, ANewSketchGetsItsTitleItsInviteesAndItsLinesInOrderWithColourAndWidth) {
    // The false makes the sketch private, which is checked below, and the list holds the users to
    // invite.
    auto turn = ServerTurn::onNewSketch(ann, "Harbour", false, {kBob});
    // Fractional coordinates, a half-transparent colour and three different widths, because the
    // comparison is exact and rounding or a dropped alpha would show.
    const std::vector<std::shared_ptr<const Line>> drawn{
        lineOf({{10, 20}, {30.5, 40.25}}, ui::Color(1, 0.5, 0.25, 1), 3),
        lineOf({{100, 100}, {120, 90}, {140, 130}}, ui::Color(0, 0, 1, 1), 9),
        lineOf({{5, 5}, {6, 7}}, ui::Color(0.2, 0.8, 0.4, 0.5), 6)};
    for (const auto& line : drawn) turn->lineFinal(line);
    turn->turnConfirmed();
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return turn->linesSent() == drawn.size(); }));
    EXPECT_EQ(turn->linesUnsent(), 0u);
    EXPECT_EQ(turn->progress(), "All 3 lines sent.");
    ASSERT_TRUE(turn->sketchId());
    // Read as bob rather than ann, which also shows that an invitee can get at a private sketch's
    // lines.
    expectSameLines(linesOnServer(bob, *turn->sketchId()), drawn);

    // Bob was invited to the private sketch, and sees it.
    const auto invites = askOnWorker(bob, "/data/list_invites", {});
    ASSERT_TRUE(invites.done());
    ASSERT_EQ(invites.reply["invites"].size(), 1u);
    EXPECT_EQ(invites.reply["invites"][0]["title"], "Harbour");
    EXPECT_EQ(invites.reply["invites"][0]["from"], "ann");
    const auto sketch = askOnWorker(bob, "/data/get_sketch", {{"sketch_id", std::to_string(*turn->sketchId())}});
    ASSERT_TRUE(sketch.done());
    EXPECT_EQ(sketch.reply["sketch"]["public"], false);
    // Bob is invited but has drawn nothing, so ann alone counts as an artist.
    EXPECT_EQ(sketch.reply["sketch"]["artists"], 1);
}

TEST_F(ServerTurnTest, LinesDrawnWhileTheServerIsAwayWaitAndArriveInOrderWhenItIsBack) {
    auto turn = ServerTurn::onNewSketch(ann, "Away", true, {});
    const std::vector<std::shared_ptr<const Line>> drawn{lineOf({{1, 1}, {2, 2}}), lineOf({{3, 3}, {4, 4}}),
                                                         lineOf({{5, 5}, {6, 6}}), lineOf({{7, 7}, {8, 8}})};
    turn->lineFinal(drawn[0]);
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return turn->linesSent() == 1; }));
    // Noted before the stop, because the new server must listen on the same port for the turn's
    // retries to reach it.
    const int port = server->port();
    ASSERT_EQ(server->stop(), 0);

    turn->lineFinal(drawn[1]);
    turn->lineFinal(drawn[2]);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // Tried, not answered, and tried again later: still waiting.
    ToolkitEnvironment::advance(ServerTurn::kFirstRetrySeconds);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // Three lines were handed over and the first was sent before the stop, so two wait.
    EXPECT_EQ(turn->linesUnsent(), 2u);
    EXPECT_EQ(turn->progress(),
              "2 lines not sent yet: the sketch server does not answer. Tenlines keeps trying while it runs.");
    // This line must queue behind the two waiting ones, and confirming the turn must not end the
    // retries.
    turn->lineFinal(drawn[3]);
    turn->turnConfirmed();

    // The same database keeps the sketch and the first line, so the turn can go on with the id it
    // has.
    server = std::make_unique<test::SketchServerProcess>(database, std::vector<std::string>{}, port);
    ASSERT_TRUE(waitAcrossRetries([&] { return turn->linesSent() == drawn.size(); }));
    // An absent server is not a refusal: no line may be given up for want of an answer.
    EXPECT_EQ(turn->linesRefused(), 0u);
    // The equal count also shows that no line was stored twice by being tried again.
    expectSameLines(linesOnServer(ann, *turn->sketchId()), drawn);
}

TEST_F(ServerTurnTest, ARefusedSketchTakesItsLinesWithItAndSaysSo) {
    // Longer than any title the server takes.
    auto turn = ServerTurn::onNewSketch(ann, std::string(500, 'x'), true, {});
    // One line is queued before the refusal and one comes after it. The second counts as refused
    // at once, without the run loop working in between, which gives 2.
    turn->lineFinal(lineOf({{1, 1}, {2, 2}}));
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    turn->lineFinal(lineOf({{3, 3}, {4, 4}}));
    EXPECT_EQ(turn->linesSent(), 0u);
    EXPECT_EQ(turn->linesRefused(), 2u);
    EXPECT_EQ(turn->linesUnsent(), 0u);
    EXPECT_EQ(turn->progress(),
              "Not sent: the sketch server refused the new sketch. 2 lines of this turn stay here only.");
    // The sketch was to be public, so it would be listed here had the server made it.
    const auto feed = askOnWorker(ann, "/data/list_sketches", {});
    ASSERT_TRUE(feed.done());
    EXPECT_TRUE(feed.reply["sketches"].empty());
}

TEST_F(ServerTurnTest, ATurnOnAnotherUsersSketchJoinsItAsItsOwnTurn) {
    auto first = ServerTurn::onNewSketch(ann, "Shared", true, {});
    first->lineFinal(lineOf({{1, 1}, {2, 2}}));
    // The sketch's id is read next, and it is there once a line has been sent.
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return first->linesSent() == 1; }));

    auto second = ServerTurn::onSketch(bob, *first->sketchId());
    // Lets anything that onSketch might send arrive before the sketch is read, so an early turn
    // would show in `before`.
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // Nothing drawn yet: no turn begun.
    const auto before = askOnWorker(ann, "/data/get_sketch", {{"sketch_id", std::to_string(*first->sketchId())}});
    const auto activity = before.reply["sketch"]["activity"];
    second->lineFinal(lineOf({{3, 3}, {4, 4}}));
    second->lineFinal(lineOf({{5, 5}, {6, 6}}));
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return second->linesSent() == 2; }));
    const auto lines = askOnWorker(ann, "/data/get_lines", {{"sketch_id", std::to_string(*first->sketchId())}});
    ASSERT_TRUE(lines.done());
    const auto& stored = lines.reply["lines"];
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]["author_id"], kAnn);
    EXPECT_EQ(stored[1]["author_id"], kBob);
    EXPECT_EQ(stored[2]["author_id"], kBob);
    // Ann's line and bob's belong to different turns, while bob's two share one: only his first
    // line begins a turn.
    EXPECT_NE(stored[0]["turn_id"], stored[1]["turn_id"]);
    EXPECT_EQ(stored[1]["turn_id"], stored[2]["turn_id"]);
    const auto after = askOnWorker(ann, "/data/get_sketch", {{"sketch_id", std::to_string(*first->sketchId())}});
    EXPECT_GT(after.reply["sketch"]["activity"], activity);
}

TEST_F(ServerTurnTest, ATurnLeftWithoutALineBeginsNothing) {
    auto first = ServerTurn::onNewSketch(ann, "Quiet", true, {});
    // Waits for the id, since this sketch gets no line whose sending could be waited for.
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return first->sketchId().has_value(); }));
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    const auto before = askOnWorker(bob, "/data/list_sketches", {});
    auto left = ServerTurn::onSketch(bob, *first->sketchId());
    left->turnConfirmed();
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    EXPECT_EQ(left->progress(), "No lines to send.");
    // The whole replies are compared, so a change in any listed field, not just the number of
    // sketches, would fail.
    EXPECT_EQ(askOnWorker(bob, "/data/list_sketches", {}).reply, before.reply);
}

}  // namespace
