/*
 * Runs AccountManager over HTTP against a running sketch server process and compares what comes
 * back with what was sent. Calls on the manager only queue requests; a test then settles the run
 * loop and reads the replies from the captured console, where each reply is printed as one line.
 * Later steps feed on earlier ones: the login reply gives the user id, and the sketch reply gives
 * the id that the lines are sent under.
 */
#include "client/AccountManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/Line.h"
#include "model/Sketch.h"
#include "platform/core/Json.h"
#include "support/ConsoleCapture.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"
#include "support/TestRunLoop.h"

namespace {

using test::TestRunLoop;

// The client against the real sketch server: what it sends is what the
// server stores and gives back.
class AccountManagerRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // Finishes whatever an earlier test left on the run loop. A failed ASSERT in SetUp also
        // keeps the test body from running.
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        // The user goes into the database file before the server is started on it, and exit status
        // 0 is the sign that it was added.
        ASSERT_EQ(test::SketchServerProcess::addUser(database, "ada", kPassword).exitStatus, 0);
        server = std::make_unique<test::SketchServerProcess>(database);
        manager = std::make_shared<AccountManager>(server->baseAddress());
    }

    // Runs the queued requests; the reply each printed, parsed.
    std::vector<nlohmann::ordered_json> settleReplies() {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(TestRunLoop::runUntilIdle());
        std::vector<nlohmann::ordered_json> replies;
        for (const auto& line : console.lines()) replies.push_back(ui::parseJson(line));
        // Emptied so that the next call returns only the replies to requests queued after this
        // one.
        console.clear();
        return replies;
    }

    static std::shared_ptr<Line> lineOf(ui::Color color, double width, std::vector<ui::Point> points) {
        auto line = std::make_shared<Line>();
        line->color = color;
        line->width = width;
        line->points = std::move(points);
        return line;
    }

    // Holds a two-byte UTF-8 character, spaces, an ampersand, an equals sign and a percent sign,
    // so the login works only if the form body is encoded and decoded without loss.
    static constexpr const char* kPassword = "p\xC3\xA4ss & word=1%";
    test::ScratchDirectory scratch;
    // Built from scratch, so it has to be declared after it. Members are destroyed in reverse
    // order, which lets the server object go before the directory that holds its database.
    const std::filesystem::path database = scratch.path() / "sketches.db";
    std::unique_ptr<test::SketchServerProcess> server;
    test::ConsoleCapture console;
    std::shared_ptr<AccountManager> manager;
};

TEST_F(AccountManagerRoundTrip, LoginThenASketchAndTwoLinesComeBackAsSent) {
    manager->login("ada", kPassword);
    auto replies = settleReplies();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["result"], "Success");
    ASSERT_TRUE(manager->userId().has_value());
    EXPECT_EQ(replies[0]["user_id"], *manager->userId());

    const auto sketch = manager->addSketch("Sunset & sea");
    replies = settleReplies();
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0]["result"], "Success") << replies[0].dump();
    // The returned record is never filled in; a caller that learnt the id
    // from the reply gives it to the record.
    EXPECT_EQ(sketch->id, std::nullopt);
    sketch->id = replies[0]["sketch_id"].get<std::int64_t>();

    const auto first = lineOf(ui::Color(1, 0.5, 0, 1), 3, {{1.5, 2}, {3, 4.25}});
    const auto second = lineOf(ui::Color::blackColor(), 12.5, {{0.1, 1.0 / 3}, {100, 200}, {5, 5}});
    manager->addLine(first, sketch);
    manager->addLine(second, sketch);
    // All three requests are settled together. The checks by index need the replies in the order
    // of the calls, and the read has to follow both adds to see two lines.
    manager->syncLines(sketch);
    replies = settleReplies();
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0]["result"], "Success") << replies[0].dump();
    EXPECT_EQ(replies[1]["result"], "Success") << replies[1].dump();
    ASSERT_EQ(replies[2]["result"], "Success") << replies[2].dump();

    const auto& lines = replies[2]["lines"];
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["color"], "rgba(1, 0.5, 0, 1)");
    EXPECT_EQ(lines[0]["width"], 3.0);
    EXPECT_EQ(lines[0]["points"], Line::pointsToArray(first->points));
    EXPECT_EQ(lines[1]["color"], "rgba(0, 0, 0, 1)");
    EXPECT_EQ(lines[1]["width"], 12.5);
    // The expected value goes through pointsToArray because coordinates are narrowed to float on
    // the way out: 1.0 / 3 is sent as 0.33333334, which is not equal to the double.
    EXPECT_EQ(lines[1]["points"], Line::pointsToArray(second->points));
}

TEST_F(AccountManagerRoundTrip, AWrongPasswordLogsNobodyIn) {
    manager->login("ada", "not the password");
    auto replies = settleReplies();
    // A refused login is still an answer in JSON, so one reply is printed here too.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["result"], "Failure");
    EXPECT_EQ(manager->userId(), std::nullopt);
}

}  // namespace
