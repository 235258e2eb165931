// Logging in to tenlines-server, and what it keeps and logs of a password.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"
#include "support/RawConnection.h"

namespace test {
namespace {

using Login = ServerFixture;

// The request log once it holds every one of `lines` (each is written just
// after its reply went out), or as it is after 10 s.
std::string logHolding(const SketchServerProcess& server, const std::vector<std::string>& lines) {
    // The log is read before the clock is looked at, so even a slow read is judged by its content
    // first, and the last log read is returned at the deadline for the caller's own checks to
    // report on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
        const std::string log = server.err();
        const bool complete = std::all_of(lines.begin(), lines.end(),
                                          [&](const auto& line) { return log.find(line) != std::string::npos; });
        if (complete || std::chrono::steady_clock::now() >= deadline) return log;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(Login, AnswersTheAccountsUserId) {
    ASSERT_EQ(SketchServerProcess::addUser(database, "bob", "bobs password").exitStatus, 0);
    // The ids are compared as text with what the database itself holds, because column() answers
    // text. The last check makes sure the two accounts do not share one id.
    TestDatabase stored(database);
    EXPECT_EQ(std::to_string(client->login("bob", "bobs password")),
              stored.column("SELECT id FROM users WHERE name = 'bob'").at(0));
    EXPECT_EQ(std::to_string(client->login(kName, kPassword)),
              stored.column("SELECT id FROM users WHERE name = 'ada'").at(0));
    EXPECT_NE(client->login("bob", "bobs password"), client->login(kName, kPassword));
}

TEST_F(Login, WrongPasswordAndUnknownUserFailAlike) {
    ASSERT_EQ(SketchServerProcess::addUser(database, "bob", "bobs password").exitStatus, 0);
    // The password is valid, but for bob, so this fails only if the server checks it against the
    // named account.
    const auto wrongPassword = client->post("/login/login", {{"username", kName}, {"password", "bobs password"}});
    EXPECT_TRUE(wrongPassword.failedWith(401)) << wrongPassword.body;
    // Each case must give the very status and body of the wrong password above, so a reply does
    // not tell whether the name or the password was at fault. The cases include a trailing space,
    // a name in other letter case, empty values and a line break in the name.
    const FormFieldList others[] = {
        {{"username", "nobody"}, {"password", kPassword}},
        {{"username", kName}, {"password", ""}},
        {{"username", kName}, {"password", std::string(kPassword) + " "}},
        {{"username", "ADA"}, {"password", kPassword}},
        {{"username", ""}, {"password", kPassword}},
        {{"username", "a\nb"}, {"password", kPassword}},
    };
    for (const auto& fields : others) {
        SCOPED_TRACE(FormClient::encode(fields));
        const auto reply = client->post("/login/login", fields);
        EXPECT_EQ(reply.status, wrongPassword.status);
        EXPECT_EQ(reply.body, wrongPassword.body);
    }
}

TEST_F(Login, PasswordIsStoredOnlyAsItsHash) {
    // The fixture added the account and logged in; the log holds the latest writes.
    const std::string bytes = databaseBytes(database);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos);
    // The password is also looked for in the form it has in a request body. encode() gives
    // "p=correct%20horse..." and substr(2) drops the "p=".
    EXPECT_EQ(bytes.find(FormClient::encode({{"p", kPassword}}).substr(2)), std::string::npos);
    const auto hashes = TestDatabase(database).column("SELECT password_hash FROM users");
    ASSERT_EQ(hashes.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(hashes[0].rfind("$argon2id$", 0), 0u) << hashes[0];
}

TEST_F(Login, RequestLogHoldsMethodPathAndStatusOnly) {
    client->post("/login/login", {{"username", kName}, {"password", "wrong password 5512"}});
    client->addSketch(userId, "secret title 9931");
    // A target that is an absolute address, credentials and all, names no
    // endpoint and is not logged; nor is a query.
    RawConnection raw(server->port());
    raw.send("POST http://ada:secret7730@127.0.0.1/login/login HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
             "POST /nowhere?password=secret7731 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(raw.replies(2).size(), 2u);
    const std::vector<std::string> lines{"POST /login/login 200\n", "POST /login/login 401\n",
                                         "POST /data/add_sketch 200\n", "POST - 404\n", "POST /nowhere 404\n"};
    const std::string log = logHolding(*server, lines);
    for (const auto& line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line << " not in\n" << log;
    for (const char* secret :
         {kPassword, "wrong password 5512", "secret title 9931", "username", "correct", "secret7730", "secret7731"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

}  // namespace
}  // namespace test
