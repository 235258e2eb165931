/*
 * Drives AccountManager's login against a local HTTP server with scripted replies, and checks the
 * bytes sent, the user id kept and the lines printed. A test queues replies, calls login, which
 * returns before the answer is in, and then runs the loop until the background work is done; only
 * after that are the id and the console read. Tests that need to look at a login in progress hold
 * the reply back and release it later. The fixture's server, console capture and manager are
 * shared by the helper and the tests.
 */
#include "client/AccountManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Utf8.h"
#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/runInBackground.h"
#include "support/ConsoleCapture.h"
#include "support/FormBody.h"
#include "support/TestHttpServer.h"
#include "support/TestRunLoop.h"

namespace {

using test::percentDecode;
using test::ScriptedReply;
using test::split;
using test::TestHttpServer;
using test::TestRunLoop;
using Kind = ScriptedReply::Kind;
using Lines = std::vector<std::string>;

// Mixes a two-byte UTF-8 letter and a space with &, =, % and +, which would split or alter a form
// field if sent unencoded.
const std::string kPassword = "p\xC3\xA4 ss&x=1%+";

// Takes each character as unsigned char, because std::tolower is undefined for negative values
// other than EOF.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

class AccountManagerLogin : public ::testing::Test {
protected:
    // Starts each test with no work pending, so nothing left over can print into its console or
    // delay its login.
    void SetUp() override { ASSERT_TRUE(TestRunLoop::runUntilIdle()); }

    // Logs in and waits until the worker has finished with it.
    void loginAndSettle(const std::string& username = "ann", const std::string& password = kPassword) {
        // The ASSERT below leaves only this helper when it fails; the calling test goes on with
        // its own checks.
        manager->login(username, password);
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
    }

    // Declared before the manager, whose initialiser needs the server's address. Members are
    // destroyed in reverse order, so the fixture lets go of its manager before the server ends.
    TestHttpServer server;
    test::ConsoleCapture console;
    std::shared_ptr<AccountManager> manager = std::make_shared<AccountManager>(server.baseAddress());
};

TEST_F(AccountManagerLogin, PostsTheFormBodyToTheLoginPath) {
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":42})"));
    loginAndSettle("ann", kPassword);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/login/login");
    EXPECT_EQ(requests[0].body, "username=ann&password=p%C3%A4%20ss%26x%3D1%25%2B");
}

TEST_F(AccountManagerLogin, SendsOnlyCurlsOwnHeaders) {
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":42})"));
    loginAndSettle();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Lower-case names, compared with the lower-cased header name, because HTTP header names
    // ignore case. Any header outside this list fails the test.
    const std::vector<std::string> allowed = {"host", "accept", "content-length", "content-type"};
    for (const auto& [name, value] : requests[0].headers) {
        SCOPED_TRACE(name + ": " + value);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), lowercase(name)), allowed.end());
        EXPECT_EQ(value.find(AccountManager::percentEncode(kPassword)), std::string::npos);
    }
    EXPECT_EQ(requests[0].headers.count("Authorization"), 0u);
    const auto length = requests[0].headers.find("Content-Length");
    ASSERT_NE(length, requests[0].headers.end());
    // The length counts the bytes of the encoded body, not those of the raw name and password.
    EXPECT_EQ(length->second, std::to_string(requests[0].body.size()));
}

TEST_F(AccountManagerLogin, BodyDecodesBackToExactlyTwoFields) {
    // The second name would add a field if its & and = were sent raw, "%41+" would decode to
    // something else if its % were left alone, and the empty name must still leave a field with an
    // empty value.
    const std::string usernames[] = {"ann", "b\xC3\xB6 b&user=x", "%41+", ""};
    for (const auto& username : usernames) {
        SCOPED_TRACE(username);
        server.enqueue(ScriptedReply::answer("{}"));
        loginAndSettle(username, kPassword);
        const auto requests = server.requests();
        ASSERT_FALSE(requests.empty());
        // The server keeps the requests of earlier rounds, so the last one belongs to this name.
        // Splitting before decoding works because encoded values hold no raw & or =.
        const auto fields = split(requests.back().body, '&');
        ASSERT_EQ(fields.size(), 2u);
        const auto user = split(fields[0], '=');
        const auto pass = split(fields[1], '=');
        ASSERT_EQ(user.size(), 2u);
        ASSERT_EQ(pass.size(), 2u);
        EXPECT_EQ(user[0], "username");
        EXPECT_EQ(pass[0], "password");
        EXPECT_EQ(percentDecode(user[1]), std::optional<std::string>(username));
        EXPECT_EQ(percentDecode(pass[1]), std::optional<std::string>(kPassword));
    }
}

// A reply counts as a login only if it is a valid JSON object whose result is exactly "Success".
// Anything else keeps the old id, whereas a success without a usable id clears it.
TEST_F(AccountManagerLogin, ReplyDecidesTheUserId) {
    struct Case {
        const char* name;
        std::string reply;
        std::optional<std::int64_t> before;
        std::optional<std::int64_t> after;
        int status = 200;
    };
    // The outer object is the first level, so 63 arrays make 64 levels and the id 5 is taken. One
    // more array makes 65, the reply is rejected and the id stays 42.
    const std::string deep64 = R"({"result":"Success","user_id":5,"x":)" + std::string(63, '[') + "1" +
                               std::string(63, ']') + "}";
    const std::string deep65 = R"({"result":"Success","user_id":5,"x":)" + std::string(64, '[') + "1" +
                               std::string(64, ']') + "}";
    // Numeric ids are cut toward zero, so 3.9 gives 3 and -2.5 gives -2; booleans give 1 and 0,
    // and numbers outside int64 give no id. The NUL case passes its length, 32 bytes of object
    // plus the NUL and "junk", as the string would otherwise end at the NUL.
    const Case cases[] = {
        {"success with id", R"({"result":"Success","user_id":42})", std::nullopt, 42},
        {"success replaces id", R"({"user_id":7,"result":"Success"})", 42, 7},
        {"success without id clears it", R"({"result":"Success"})", 42, std::nullopt},
        {"failure keeps id", R"({"result":"Failure","user_id":9})", 42, 42},
        {"result in other case", R"({"result":"success","user_id":9})", 42, 42},
        {"no result", R"({"user_id":9})", 42, 42},
        {"not JSON", "Internal error", 42, 42},
        {"empty reply", "", 42, 42},
        {"JSON array", R"([{"result":"Success","user_id":9}])", 42, 42},
        {"JSON string", R"("Success")", 42, 42},
        {"result a number", R"({"result":1,"user_id":9})", 42, 42},
        {"result an array", R"({"result":["Success"],"user_id":9})", 42, 42},
        {"trailing garbage", R"({"result":"Success","user_id":9} x)", 42, 42},
        {"id a string", R"({"result":"Success","user_id":"7"})", 42, std::nullopt},
        {"id null", R"({"result":"Success","user_id":null})", 42, std::nullopt},
        {"id an object", R"({"result":"Success","user_id":{"v":1}})", 42, std::nullopt},
        {"id fraction", R"({"result":"Success","user_id":3.9})", 42, 3},
        {"id negative fraction", R"({"result":"Success","user_id":-2.5})", 42, -2},
        {"id true", R"({"result":"Success","user_id":true})", 42, 1},
        {"id false", R"({"result":"Success","user_id":false})", 42, 0},
        {"id beyond int64", R"({"result":"Success","user_id":18446744073709551615})", 42, std::nullopt},
        {"id huge float", R"({"result":"Success","user_id":1e30})", 42, std::nullopt},
        {"nested 64 deep", deep64, 42, 5},
        {"nested 65 deep", deep65, 42, 42},
        {"error status is not examined", R"({"result":"Success","user_id":13})", 42, 13, 500},
        {"reply over several lines", "{\"result\":\"Success\",\n\"user_id\":11}\n", 42, 11},
        {"NUL after the object", std::string("{\"result\":\"Success\",\"user_id\":9}\0junk", 37), 42, 42},
        {"same key in two objects", R"({"result":"Success","user_id":9,"x":[{"k":1},{"k":2}]})", 42, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeds the id, so that a kept id can be told from a cleared or replaced one.
        manager->setUserId(c.before);
        console.clear();
        server.enqueue(ScriptedReply::answer(c.reply, c.status));
        loginAndSettle();
        EXPECT_EQ(manager->userId(), c.after);
        // The reply is printed in full, as one line, its controls shown.
        EXPECT_EQ(console.lines(), Lines{ui::withControlsEscaped(c.reply)});
    }
}

// Which of two members of one name counts is left open by JSON, so such a
// reply logs nobody in, whichever member says "Success".
TEST_F(AccountManagerLogin, ReplyWithARepeatedKeyIsNoLoginAndSaysSo) {
    // Builds a larger object with m0 to m11 and then m7 again, so the repeated key is neither next
    // to its twin nor among the first members.
    std::string many = R"({"result":"Success","user_id":5)";
    for (int i = 0; i < 12; ++i) many += ",\"m" + std::to_string(i) + "\":0";
    many += R"(,"m7":1})";
    const std::string replies[] = {
        R"({"result":"Failure","result":"Success"})",
        R"({"result":"Success","result":"Success","user_id":5})",
        R"({"result":"Success","user_id":9,"user_id":10})",
        R"({"result":"Success","user_id":5,"profile":{"name":"a","name":"b"}})",
        R"({"result":"Success","user_id":5,"x":[1,[{"k":null,"k":null}]]})",
        many,
        R"({"result":"Success","user_id":5,"\u00e9":1,"\u00E9":2})",
        R"({"result":"Success","user_id":5,"\u00e9":1,")" "\xC3\xA9" R"(":2})",
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply);
        manager->setUserId(42);
        console.clear();
        server.enqueue(ScriptedReply::answer(reply));
        loginAndSettle();
        EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(42));
        // The reply itself is printed first and the reason second; the seeded id is left as it
        // was.
        EXPECT_EQ(console.lines(),
                  (Lines{ui::withControlsEscaped(reply), "Login reply is not valid JSON: a key is repeated."}));
    }
}

TEST_F(AccountManagerLogin, InvalidUtf8ReplyIsPrintedWithReplacementCharacters) {
    manager->setUserId(42);
    server.enqueue(ScriptedReply::answer("{\"result\":\"Success\",\"user_id\":8,\"n\":\"\xFF\xC3\"}"));
    loginAndSettle();
    // The stray FF and the C3 that lacks its second byte each become one U+FFFD, the bytes EF BF
    // BD.
    EXPECT_EQ(console.lines(),
              Lines{"{\"result\":\"Success\",\"user_id\":8,\"n\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"});
    // Invalid UTF-8 is not JSON either.
    EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(42));
}

TEST_F(AccountManagerLogin, ControlCharactersOfAReplyArePrintedVisibly) {
    manager->setUserId(42);
    // The length of 49 is passed because the text holds a NUL before its final "!". Printed raw,
    // the escape sequences would retitle and clear a terminal.
    server.enqueue(ScriptedReply::answer(std::string("{\"result\":\"Success\",\"user_id\":8}\x1b]0;PWNED\x07\x1b[2J\r\0!", 49)));
    loginAndSettle();
    EXPECT_EQ(console.lines(), Lines{R"({"result":"Success","user_id":8}\x1B]0;PWNED\x07\x1B[2J\x0D\x00!)"});
    // Not JSON: the login changes nothing.
    EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(42));
}

// A transfer that fails prints one fixed line and none of what was received, and the id from
// before stays.
TEST_F(AccountManagerLogin, FailedTransferPrintsFailureAndChangesNothing) {
    struct Case {
        const char* name;
        std::optional<ScriptedReply> reply;  // absent: nothing listening
    };
    // The oversized reply is 4194305 blanks and "{}", which is valid JSON, so it is the size alone
    // that makes it a failure.
    const Case cases[] = {
        {"nothing listening", std::nullopt},
        {"closed without answer", ScriptedReply::of(Kind::CloseWithoutAnswer)},
        {"reply over 4 MiB", ScriptedReply::answer(std::string(4 * 1024 * 1024 + 1, ' ') + "{}")},
        {"endless body", ScriptedReply::of(Kind::EndlessBody)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.clear();
        std::shared_ptr<AccountManager> target = manager;
        if (c.reply) {
            server.enqueue(*c.reply);
        } else {
            // The fixture's manager is tied to the running server, so this case needs one of its
            // own with an address where nothing listens.
            target = std::make_shared<AccountManager>(TestHttpServer::unusedAddress());
        }
        target->setUserId(42);
        target->login("ann", kPassword);
        ASSERT_TRUE(TestRunLoop::runUntilIdle());
        EXPECT_EQ(console.lines(), Lines{"Failed to login."});
        EXPECT_EQ(target->userId(), std::optional<std::int64_t>(42));
    }
}

// Covers a success, a refusal with status 401, a dropped connection and an address without a
// listener.
TEST_F(AccountManagerLogin, PasswordNeverReachesTheConsole) {
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":1})"));
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})", 401));
    server.enqueue(ScriptedReply::of(Kind::CloseWithoutAnswer));
    for (int i = 0; i < 3; ++i) manager->login("ann", kPassword);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    auto otherManager = std::make_shared<AccountManager>(TestHttpServer::unusedAddress());
    otherManager->login("ann", kPassword);
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    const auto lines = console.lines();
    // One line per login; without this count the loop below could pass on an empty console.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        // Looks for the start of the raw password, then for its whole encoded form, as the request
        // body carries it.
        EXPECT_EQ(line.find("p\xC3\xA4 ss"), std::string::npos) << line;
        EXPECT_EQ(line.find(AccountManager::percentEncode(kPassword)), std::string::npos) << line;
    }
}

// The three calls are made without waiting in between. The second reply is a failure and leaves id
// 1 in place, then the third sets 3.
TEST_F(AccountManagerLogin, LoginsAreSentInCallOrder) {
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":1})"));
    server.enqueue(ScriptedReply::answer(R"({"result":"Failure"})"));
    server.enqueue(ScriptedReply::answer(R"({"result":"Success","user_id":3})"));
    manager->login("first", "a");
    manager->login("second", "b");
    manager->login("third", "c");
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, "username=first&password=a");
    EXPECT_EQ(requests[1].body, "username=second&password=b");
    EXPECT_EQ(requests[2].body, "username=third&password=c");
    EXPECT_EQ(manager->userId(), std::optional<std::int64_t>(3));
}

TEST_F(AccountManagerLogin, LaterWorkWaitsForTheReplyWhileTheInterfaceKeepsRunning) {
    // secondStarted is atomic because the test reads it while the worker may be writing it. The id
    // seen by the second job is read only after that job's completion has run.
    struct Shared {
        std::atomic<bool> secondStarted{false};
        std::optional<std::int64_t> userIdSeenBySecond;
        bool secondCompleted = false;
        bool posted = false;
    };
    auto shared = std::make_shared<Shared>();
    const std::string reply = R"({"result":"Success","user_id":5})";
    ScriptedReply held = ScriptedReply::answer(reply);
    held.holdUntilReleased = true;
    server.enqueue(held);

    manager->login("ann", kPassword);
    // Queued after the login, this job must not start until the login has dealt with its reply, so
    // it reads the new id.
    ui::runInBackground(
        [shared, manager = manager] {
            shared->secondStarted = true;
            shared->userIdSeenBySecond = manager->userId();
        },
        [shared] { shared->secondCompleted = true; });

    // Once the request has arrived the login is surely in progress, held by the server, and the
    // checks that follow are not just looking too early.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(shared->secondStarted.load());

    // The interface thread is free while the login waits for its reply.
    std::thread poster([shared] { ui::MainQueue::shared().post([shared] { shared->posted = true; }); });
    // A block posted from another thread gets run here although the login is still waiting, which
    // it could not if login blocked this thread.
    EXPECT_TRUE(TestRunLoop::runUntil([&] { return shared->posted; }));
    poster.join();
    EXPECT_FALSE(shared->secondStarted.load());
    EXPECT_FALSE(ui::BackgroundActivity::shared().idle());
    EXPECT_TRUE(console.lines().empty());

    server.release();
    ASSERT_TRUE(TestRunLoop::runUntil([&] { return shared->secondCompleted; }));
    // Id 5 was already stored when the second job began, so later work can rely on the outcome of
    // an earlier login.
    EXPECT_EQ(shared->userIdSeenBySecond, std::optional<std::int64_t>(5));
    EXPECT_EQ(console.lines(), Lines{reply});
}

// Dropping the last outside reference during a login must not destroy the manager. The weak
// pointer shows it alive while the reply is held and gone once the work is done, so the login
// keeps no lasting reference either.
TEST_F(AccountManagerLogin, QueuedLoginKeepsItsManagerAlive) {
    ScriptedReply held = ScriptedReply::answer(R"({"result":"Success","user_id":5})");
    held.holdUntilReleased = true;
    server.enqueue(held);
    auto temporary = std::make_shared<AccountManager>(server.baseAddress());
    std::weak_ptr<AccountManager> watch = temporary;
    temporary->login("ann", kPassword);
    temporary.reset();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(watch.expired());
    server.release();
    ASSERT_TRUE(TestRunLoop::runUntilIdle());
    EXPECT_TRUE(watch.expired());
}

}  // namespace
