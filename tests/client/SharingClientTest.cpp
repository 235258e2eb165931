// The sharing client: what it makes of each kind of reply, the login it
// makes again when the session is gone, and the lines it reads back.
#include "client/SharingClient.h"

#include <gtest/gtest.h>

#include "client/AccountManager.h"
#include "model/Line.h"
#include "support/ConsoleCapture.h"
#include "support/TestHttpServer.h"

namespace {

using Outcome = SharingClient::Answer::Outcome;
using test::ScriptedReply;

// A login reply for tests where the login has to succeed; the requests that follow then carry user
// id 7.
constexpr const char* kLoggedIn = R"({"result":"Success","user_id":7})";

// The account is shared with the client, so a test can set a user id to skip the login or leave it
// unset to force one. The members depend on each other in order: the account needs the server's
// address and the client needs the account.
class SharingClientTest : public ::testing::Test {
protected:
    test::TestHttpServer server;
    test::ConsoleCapture console;
    std::shared_ptr<AccountManager> account = std::make_shared<AccountManager>(server.baseAddress());
    SharingClient client{account, "ann", "ann pw"};
};

// The status counts before the body: 503 and 429 are Unavailable although their bodies are
// well-formed failures, while 400 and 403 are Refused. A 200 is Done only with the result
// "Success", and one whose body cannot be read is Unavailable. With a repeated key, a parser that
// keeps the last value would have seen a success.
TEST_F(SharingClientTest, EachKindOfReplyHasItsOutcome) {
    struct Case {
        std::string name;
        ScriptedReply reply;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {"success", ScriptedReply::answer(R"({"result":"Success","comment_id":3})"), Outcome::Done},
        {"a bad field", ScriptedReply::answer(R"({"result":"Failure","error":"text is empty"})", 400),
         Outcome::Refused},
        {"no right to it", ScriptedReply::answer(R"({"result":"Failure","error":"not yours"})", 403), Outcome::Refused},
        {"200 without success", ScriptedReply::answer(R"({"result":"Failure"})"), Outcome::Refused},
        {"busy", ScriptedReply::answer(R"({"result":"Failure","error":"busy"})", 503), Outcome::Unavailable},
        {"throttled", ScriptedReply::answer(R"({"result":"Failure","error":"slow down"})", 429), Outcome::Unavailable},
        {"a fault", ScriptedReply::answer("oops", 500), Outcome::Unavailable},
        {"not an object", ScriptedReply::answer("<html>proxy</html>", 200), Outcome::Unavailable},
        {"a key twice", ScriptedReply::answer(R"({"result":"Failure","result":"Success"})"), Outcome::Unavailable},
        {"no answer", ScriptedReply::of(ScriptedReply::Kind::CloseWithoutAnswer), Outcome::Unavailable},
    };
    // With an id already set, ask does not log in first, so each case costs one request.
    account->setUserId(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.reply);
        EXPECT_EQ(client.ask("/data/add_comment", {{"sketch_id", "1"}, {"text", "hi & bye"}}).outcome, c.outcome);
    }
    const auto requests = server.requests();
    // One request for each case also means that refusals, busy servers and broken connections are
    // not tried again.
    ASSERT_EQ(requests.size(), cases.size());
    EXPECT_EQ(requests[0].path, "/data/add_comment");
    // The user id is put in front of the caller's fields, and the values are percent-encoded.
    EXPECT_EQ(requests[0].body, "user_id=7&sketch_id=1&text=hi%20%26%20bye");
}

TEST_F(SharingClientTest, ALostSessionLogsInAgainOnceAndAsksAgain) {
    account->setUserId(7);
    // The body is a failure like any other; status 401 is what leads to a new login.
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure","error":"log in first"})", 401));
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":8})"));
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","upvotes":2})"));
    const auto answer = client.ask("/data/upvote", {{"sketch_id", "4"}});
    EXPECT_TRUE(answer.done());
    // The answer handed back is the one to the repeated request, not the login reply in between.
    EXPECT_EQ(answer.reply["upvotes"], 2);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].path, "/login/login");
    EXPECT_EQ(requests[1].body, "username=ann&password=ann%20pw");
    // Asked again as the user the new login named.
    EXPECT_EQ(requests[2].body, "user_id=8&sketch_id=4");

    // Refused again after that login: no third try.
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})", 401));
    server.enqueue(ScriptedReply::answer(kLoggedIn));
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})", 401));
    // A 401 that remains after a fresh login is Refused, not Unavailable: the server did answer,
    // and the answer was no.
    EXPECT_EQ(client.ask("/data/upvote", {{"sketch_id", "4"}}).outcome, Outcome::Refused);
    // Three requests from the first call and three from this one: the question, the login and the
    // question again.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST_F(SharingClientTest, WithoutALoginItLogsInFirstAndSendsNothingWhenThatFails) {
    // This 401 answers the login itself and does not set off another one, so the count stays at 1.
    // The outcome is Unavailable because the question was never put to the server.
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})", 401));
    EXPECT_EQ(client.ask("/data/list_users", {}).outcome, Outcome::Unavailable);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/login/login");

    // A failed login is not remembered: the next call starts with a login again, and this time
    // goes on to the question.
    server.enqueue(ScriptedReply::answer(kLoggedIn));
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","users":[]})"));
    EXPECT_TRUE(client.ask("/data/list_users", {}).done());
    // With no fields from the caller the body is the user id alone, without a trailing separator.
    EXPECT_EQ(server.requests().back().body, "user_id=7");
}

TEST_F(SharingClientTest, LinesAreReadPageByPageAndOnesThatDoNotReadAreLeftOut) {
    account->setUserId(7);
    server.enqueue(ScriptedReply::answer(
        R"({"result":"Success","more":true,"lines":[)"
        R"j({"id":10,"author_id":1,"turn_id":1,"color":"rgba(1, 0.5, 0.25, 1)","width":9.0,"points":[[1.5,2.0],[3.0,4.25]]},)j"
        R"({"id":11,"author_id":1,"turn_id":1,"color":"purple","width":3.0,"points":[[1,1]]}]})"));
    server.enqueue(ScriptedReply::answer(
        R"({"result":"Success","more":false,"lines":[)"
        R"j({"id":12,"author_id":2,"turn_id":null,"color":"rgba(0, 0, 0, 1)","width":3.0,"points":[]}]})j"));
    // Pages are asked for while "more" is true. The first starts after id 0 and ends at 11, the
    // second starts after 11, and its "more" of false ends the reading.
    const auto lines = client.linesOf(5);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0]->color, ui::Color(1, 0.5, 0.25, 1));
    EXPECT_EQ((*lines)[0]->width, 9.0);
    EXPECT_EQ((*lines)[0]->points, (std::vector<ui::Point>{{1.5, 2.0}, {3.0, 4.25}}));
    // An empty list of points is a line that reads; only a missing or malformed list is turned
    // down.
    EXPECT_TRUE((*lines)[1]->points.empty());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "user_id=7&sketch_id=5&after_id=0");
    // The next page after the last line of this one, the unread one too.
    EXPECT_EQ(requests[1].body, "user_id=7&sketch_id=5&after_id=11");

    // A page that does not come: no lines at all, rather than some.
    server.enqueue(ScriptedReply::answer(
        R"j({"result":"Success","more":true,"lines":[{"id":10,"color":"rgba(0, 0, 0, 1)","width":3,"points":[]}]})j"));
    // The first page was good and promised more, so its line was already in hand when this one
    // failed.
    server.enqueue(ScriptedReply::answer("", 503));
    EXPECT_EQ(client.linesOf(5), std::nullopt);
}

TEST(SharingClientLine, AnEntryReadsOnlyWhenEveryMemberDoes) {
    // The entries fail one by one for a missing color, width or points, a color that is not an
    // rgba text, a width of zero or in quotes, and a point that is not exactly two numbers. The
    // last is an array where an object is needed.
    const char* unreadable[] = {
        R"({"width":3,"points":[]})",
        R"j({"color":"rgba(0, 0, 0, 1)","points":[]})j",
        R"j({"color":"rgba(0, 0, 0, 1)","width":3})j",
        R"({"color":"black","width":3,"points":[]})",
        R"j({"color":"rgba(0, 0, 0, 1)","width":0,"points":[]})j",
        R"j({"color":"rgba(0, 0, 0, 1)","width":"3","points":[]})j",
        R"j({"color":"rgba(0, 0, 0, 1)","width":3,"points":[[1]]})j",
        R"j({"color":"rgba(0, 0, 0, 1)","width":3,"points":[[1,"2"]]})j",
        R"j({"color":"rgba(0, 0, 0, 1)","width":3,"points":[[1,2,3]]})j",
        R"([1,2])",
    };
    for (const char* entry : unreadable)
        EXPECT_EQ(SharingClient::lineFromJson(nlohmann::ordered_json::parse(entry)), nullptr) << entry;
    // No id or author is given, so those members are not needed for a line to read. Fractional
    // widths and negative coordinates are kept as they are.
    const auto line = SharingClient::lineFromJson(nlohmann::ordered_json::parse(
        R"j({"color":"rgba(0.2, 0.4, 0.6, 0.8)","width":2.5,"points":[[0,0],[10,-5]]})j"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->color, ui::Color(0.2, 0.4, 0.6, 0.8));
    EXPECT_EQ(line->width, 2.5);
    EXPECT_EQ(line->points, (std::vector<ui::Point>{{0, 0}, {10, -5}}));
}

}  // namespace
