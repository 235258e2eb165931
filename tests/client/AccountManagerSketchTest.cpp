/*
 * Checks the sketch requests of AccountManager against a scripted HTTP server: the exact form
 * bodies, what is printed for good, odd and failed replies, when nothing is sent, and how a login
 * carries over into later requests. A test scripts its replies first, then calls the manager,
 * which queues the work, and runs the loop until idle before it reads the recorded requests and
 * the captured console. The fixture sets user id 42 directly, so a login is made only where the
 * login itself matters.
 */
#include "client/AccountManager.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Line.h"
#include "model/Sketch.h"
#include "support/ConsoleCapture.h"
#include "support/FormBody.h"
#include "support/TestHttpServer.h"
#include "support/TestRunLoop.h"

namespace {

using test::ScriptedReply;
using test::TestHttpServer;
using test::TestRunLoop;
using Lines = std::vector<std::string>;

// With nullopt this gives a sketch that has no id yet, for which addLine and syncLines send
// nothing.
std::shared_ptr<Sketch> sketchWithId(std::optional<std::int64_t> id) {
    auto sketch = std::make_shared<Sketch>();
    sketch->id = id;
    return sketch;
}

// The defaults are the values spelled out in the expected bodies: width 3 is sent as 3.0 and the
// color as rgba(1, 0.5, 0, 1).
std::shared_ptr<Line> lineOf(std::vector<ui::Point> points, double width = 3,
                             ui::Color color = ui::Color(1, 0.5, 0, 1)) {
    auto line = std::make_shared<Line>();
    line->points = std::move(points);
    line->width = width;
    line->color = color;
    return line;
}

// The decoded value of every field of a form body, in order.
std::vector<std::pair<std::string, std::string>> decodedFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& field : test::split(body, '&')) {
        const auto parts = test::split(field, '=');
        // A field without exactly one equals sign is reported and skipped, so parts[1] is not read
        // when it is missing. An empty value, as in "points=", still counts as a second part.
        EXPECT_EQ(parts.size(), 2u) << field;
        if (parts.size() != 2) continue;
        // Names are kept as they were sent. A value that does not decode becomes a marker that
        // differs from the expected texts, so the comparison fails and shows which field it was.
        fields.emplace_back(parts[0], test::percentDecode(parts[1]).value_or("<malformed>"));
    }
    return fields;
}

// The server is declared ahead of the manager because the manager's initializer reads its address;
// members are built in the order they are declared.
class AccountManagerSketch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        manager->setUserId(42);
    }

    // Runs the queued requests and returns the one request they sent.
    test::RecordedRequest onlyRequest() {
        EXPECT_TRUE(TestRunLoop::runUntilIdle());
        const auto requests = server.requests();
        EXPECT_EQ(requests.size(), 1u);
        // With no request recorded, back() on the empty vector would be undefined, so the caller
        // gets a blank record and its own checks fail instead.
        return requests.empty() ? test::RecordedRequest{} : requests.back();
    }

    TestHttpServer server;
    test::ConsoleCapture console;
    std::shared_ptr<AccountManager> manager = std::make_shared<AccountManager>(server.baseAddress());
};

TEST_F(AccountManagerSketch, EachRequestPostsItsBodyToItsOwnPath) {
    struct Case {
        const char* name;
        // Takes the manager as a parameter, so the table needs no capture of the fixture.
        std::function<void(AccountManager&)> call;
        std::string path;
        std::string body;
    };
    const Case cases[] = {
        {"add sketch", [](AccountManager& m) { m.addSketch("Sunset"); }, "/data/add_sketch",
         "user_id=42&title=Sunset"},
        {"add sketch, title to encode", [](AccountManager& m) { m.addSketch("Sun & sea=1 \xC3\xA9"); },
         "/data/add_sketch", "user_id=42&title=Sun%20%26%20sea%3D1%20%C3%A9"},
        {"add line",
         [](AccountManager& m) { m.addLine(lineOf({{1.5, 2}, {3, 4.25}}), sketchWithId(7)); },
         "/data/add_line",
         "user_id=42&sketch_id=7&color=rgba%281%2C%200.5%2C%200%2C%201%29&width=3.0"
         "&points=%5B%5B1.5%2C2.0%5D%2C%5B3.0%2C4.25%5D%5D"},
        {"sync lines", [](AccountManager& m) { m.syncLines(sketchWithId(7)); }, "/data/get_lines",
         "user_id=42&sketch_id=7"},
        {"negative and large ids", [](AccountManager& m) {
             // Changes the id on the manager that all the cases share. The largest 64-bit sketch
             // id must come out digit for digit, which a detour through a double would not give.
             m.setUserId(-5);
             m.syncLines(sketchWithId(std::numeric_limits<std::int64_t>::max()));
         },
         "/data/get_lines", "user_id=-5&sketch_id=9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may have left another id behind, as the one with -5 does, so each pass starts
        // from 42 whatever the order of the table.
        manager->setUserId(42);
        server.enqueue(ScriptedReply::answer(R"({"result":"Success"})"));
        // The server keeps the requests of earlier cases. Comparing with the count from before the
        // call shows that this case sent exactly one: the third case starts at 2 and must end at
        // 3.
        const auto before = server.requests().size();
        c.call(*manager);
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().path, c.path);
        EXPECT_EQ(requests.back().body, c.body);
    }
}

TEST_F(AccountManagerSketch, LineFieldsDecodeToTheLinesTexts) {
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","line_id":1})"));
    // 0.1 narrowed to a float still reads 0.1; 1/3 keeps a float's digits.
    manager->addLine(lineOf({{0.1, 1.0 / 3}, {-2, 1e6}}, 12, ui::Color::blackColor()), sketchWithId(3));
    // Comparing decoded fields as a list also fixes their order. Whole numbers keep a fractional
    // digit, so 12 reads 12.0 and -2 reads -2.0, and 1e6 is written as 1000000.0 without an
    // exponent.
    const auto fields = decodedFields(onlyRequest().body);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"user_id", "42"},
        {"sketch_id", "3"},
        {"color", "rgba(0, 0, 0, 1)"},
        {"width", "12.0"},
        {"points", "[[0.1,0.33333334],[-2.0,1000000.0]]"},
    };
    EXPECT_EQ(fields, expected);
}

// Whole widths gain ".0", while 2.5 and 12.75 stay as they are. The value 1e20 is written out in
// plain digits, not in exponent form.
TEST(AccountManagerWidthText, AlwaysHasAFractionalDigit) {
    const std::pair<double, std::string> cases[] = {
        {3, "3.0"}, {1, "1.0"}, {2.5, "2.5"}, {0.1, "0.1"}, {12.75, "12.75"}, {1e20, "100000000000000000000.0"},
    };
    for (const auto& [width, text] : cases) EXPECT_EQ(AccountManager::widthText(width), text);
}

// JSON has no text for NaN or infinity, and one such coordinate costs the line all its points: in
// the first case the good point (1, 2) is dropped as well. The line is still sent, with its other
// fields and an empty points value.
TEST_F(AccountManagerSketch, PointsJsonCannotHoldSendsTheLineWithEmptyPoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // 1e39 is finite as a double but beyond a float's range.
    const std::vector<ui::Point> cases[] = {{{1, 2}, {nan, 3}}, {{infinity, 0}}, {{0, 1e39}}};
    for (const auto& points : cases) {
        // The check below compares the whole console, so lines from the case before must be gone.
        console.clear();
        server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})"));
        const auto before = server.requests().size();
        manager->addLine(lineOf(points), sketchWithId(3));
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1);
        // The points field comes last in the body, which is why back() finds it.
        EXPECT_EQ(decodedFields(requests.back().body).back(), std::make_pair(std::string("points"), std::string()));
        // The complaint about the points comes before the reply, as the body is built before the
        // request is sent.
        EXPECT_EQ(console.lines(), (Lines{"Failed to serialize line points.", R"({"result":"Failure"})"}));
    }
}

TEST_F(AccountManagerSketch, EveryReplyIsPrintedInFull) {
    const std::string replies[] = {R"({"result":"Success","sketch_id":5})", R"({"result":"Failure","error":"x"})",
                                   "not json"};
    // Replies are handed out in the order they are queued, so the sketch gets the first, the line
    // the second and the read the third.
    for (const auto& reply : replies) server.enqueue(ScriptedReply::answer(reply));
    manager->addSketch("a");
    manager->addLine(lineOf({{1, 1}}), sketchWithId(1));
    manager->syncLines(sketchWithId(1));
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // The text is printed as it arrived, whether it reports success, reports failure or is not
    // JSON at all.
    EXPECT_EQ(console.lines(), (Lines{replies[0], replies[1], replies[2]}));
    // None of these replies touches the login: even one that cannot be read leaves the user id in
    // place.
    EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(42));
}

TEST_F(AccountManagerSketch, AReplyWithARepeatedKeyIsPrintedWithOneLineSayingSo) {
    // The two values 5 and 6 leave it open which id is meant, so the reply is not accepted as
    // valid JSON.
    const std::string reply = R"({"result":"Success","sketch_id":5,"sketch_id":6})";
    for (int i = 0; i < 3; ++i) server.enqueue(ScriptedReply::answer(reply));
    manager->addSketch("a");
    manager->addLine(lineOf({{1, 1}}), sketchWithId(1));
    manager->syncLines(sketchWithId(1));
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    const std::string said = "Sketch reply is not valid JSON: a key is repeated.";
    // The raw reply is printed first and the complaint after it, once for each of the three kinds
    // of request.
    EXPECT_EQ(console.lines(), (Lines{reply, said, reply, said, reply, said}));
    EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(42));
}

TEST_F(AccountManagerSketch, FailedTransferOfAnyRequestPrintsTheSameLine) {
    // A separate manager is needed because the base address is given at construction, and the
    // fixture's manager points at the live server.
    auto unreachable = std::make_shared<AccountManager>(TestHttpServer::unusedAddress());
    unreachable->setUserId(42);
    const auto sketch = sketchWithId(1);
    unreachable->addSketch("Sunset");
    unreachable->addLine(lineOf({{1, 1}}), sketch);
    unreachable->syncLines(sketch);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // All three kinds of request share this text, so the console does not tell which of them
    // failed.
    EXPECT_EQ(console.lines(),
              (Lines{"Failed to create new sketch.", "Failed to create new sketch.", "Failed to create new sketch."}));
    // A failed transfer leaves state alone: the user stays logged in and the sketch keeps its id.
    EXPECT_EQ(unreachable->userId(), std::optional<std::int64_t>(42));
    EXPECT_EQ(sketch->id, std::optional<std::int64_t>(1));
}

TEST_F(AccountManagerSketch, NothingIsSentWithoutAUserIdOrASketchId) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> userId;
        std::function<void(AccountManager&)> call;
        std::string line;
    };
    // Each case lacks one thing only. Those without a user pass a sketch with id 1, and those
    // without a sketch id have user 42, so the printed line can be tied to its cause.
    const Case cases[] = {
        {"add sketch, not logged in", std::nullopt, [](AccountManager& m) { m.addSketch("a"); },
         "Not logged in: sketch request not sent."},
        {"add line, not logged in", std::nullopt,
         [](AccountManager& m) { m.addLine(lineOf({{1, 1}}), sketchWithId(1)); },
         "Not logged in: sketch request not sent."},
        {"sync lines, not logged in", std::nullopt, [](AccountManager& m) { m.syncLines(sketchWithId(1)); },
         "Not logged in: sketch request not sent."},
        {"add line, sketch without id", 42,
         [](AccountManager& m) { m.addLine(lineOf({{1, 1}}), sketchWithId(std::nullopt)); },
         "The sketch has no id: line not sent."},
        {"sync lines, sketch without id", 42, [](AccountManager& m) { m.syncLines(sketchWithId(std::nullopt)); },
         "The sketch has no id: lines request not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        manager->setUserId(c.userId);
        c.call(*manager);
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        // The whole console is compared, so a second message, or a reply from a request sent after
        // all, would fail the case.
        EXPECT_EQ(console.lines(), Lines{c.line});
    }
    // Checked once after the loop, since the server's record covers every case. No replies are
    // scripted because no request is expected.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AccountManagerSketch, AddSketchReturnsANewEmptySketchAtOnce) {
    ScriptedReply held = ScriptedReply::answer(R"({"result":"Success","sketch_id":9})");
    // Holding the first reply keeps that request unanswered while the returned pointers are
    // checked, which shows that addSketch does not wait for the server.
    held.holdUntilReleased = true;
    server.enqueue(held);
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","sketch_id":10})"));
    const auto first = manager->addSketch("Sunset");
    const auto second = manager->addSketch("Sunset");
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two calls with the same title give two separate records.
    EXPECT_NE(first, second);
    // The held request cannot finish without its reply, so the release has to come before the loop
    // is run until idle.
    server.release();
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    // By now both replies, with ids 9 and 10, have arrived, yet the records still hold their
    // initial values. Even the title stays empty, although "Sunset" was passed in.
    for (const auto& sketch : {first, second}) {
        EXPECT_EQ(sketch->id, std::nullopt);
        EXPECT_EQ(sketch->title, "");
        EXPECT_EQ(sketch->url, "");
        EXPECT_EQ(sketch->lines, 0);
        EXPECT_EQ(sketch->upvotes, 0);
        EXPECT_TRUE(sketch->comments.empty());
        EXPECT_TRUE(sketch->artists.empty());
        EXPECT_EQ(sketch->image.get(), nullptr);
    }
}

// The sketch server opens a session with a cookie on a successful login and
// takes writes only with it: every later request sends it back, with its
// body as before; a manager of its own has no session to send.
TEST_F(AccountManagerSketch, EveryRequestAfterALoginSendsItsSessionCookie) {
    const std::string token = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    ScriptedReply login = ScriptedReply::answer(R"({"result":"Success","user_id":42})");
    login.headers.emplace("Set-Cookie",
                          "tenlines_session=" + token + "; Max-Age=604800; Path=/; HttpOnly; SameSite=Strict");
    server.enqueue(login);
    // With the login reply above this makes six, one for each request below: login, sketch, line,
    // read, second login, and the sketch from the other manager.
    for (int i = 0; i < 5; ++i) server.enqueue(ScriptedReply::answer(R"({"result":"Success"})"));
    // Cleared first, so the 42 in the later bodies can only have come from the login reply.
    manager->setUserId(std::nullopt);
    manager->login("ann", "pw");
    manager->addSketch("Sunset");
    manager->addLine(lineOf({{1.5, 2}, {3, 4.25}}), sketchWithId(7));
    manager->syncLines(sketchWithId(7));
    manager->login("ann", "pw");
    // Same server and same user id, but no login of its own. A cookie on its request would mean
    // that sessions are shared between managers.
    auto stranger = std::make_shared<AccountManager>(server.baseAddress());
    stranger->setUserId(42);
    stranger->addSketch("Sunset");
    ASSERT_TRUE(TestRunLoop::runUntilIdle());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 6u);
    using Values = std::vector<std::string>;
    // Only the name and value go back to the server. Max-Age, Path and the other attributes are
    // instructions to the client and are not sent.
    const Values session = {"tenlines_session=" + token};
    EXPECT_EQ(requests[0].headerValues("Cookie"), Values{});
    // Covers the sketch, the line, the read and the second login; a repeated login carries the
    // existing session too.
    for (std::size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(requests[i].path);
        EXPECT_EQ(requests[i].headerValues("Cookie"), session);
    }
    EXPECT_EQ(requests[1].body, "user_id=42&title=Sunset");
    EXPECT_EQ(requests[2].body,
              "user_id=42&sketch_id=7&color=rgba%281%2C%200.5%2C%200%2C%201%29&width=3.0"
              "&points=%5B%5B1.5%2C2.0%5D%2C%5B3.0%2C4.25%5D%5D");
    EXPECT_EQ(requests[3].body, "user_id=42&sketch_id=7");
    EXPECT_EQ(requests[4].body, "username=ann&password=pw");
    EXPECT_EQ(requests[5].headerValues("Cookie"), Values{}) << "another manager";
}

TEST_F(AccountManagerSketch, ARequestAfterALoginSendsTheIdThatLoginStored) {
    manager->setUserId(std::nullopt);
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":77})"));
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","sketch_id":1})"));
    manager->login("ann", "pw");
    // Queued while the user id is still empty. The body nevertheless carries 77, so the id is read
    // when the request's turn comes, after the login reply has been handled. Reading it at the
    // time of the call would end in the message about not being logged in, with nothing sent.
    manager->addSketch("Sunset");
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/login/login");
    EXPECT_EQ(requests[1].body, "user_id=77&title=Sunset");
}

}  // namespace
