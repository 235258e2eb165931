// Sessions: a login sets the cookie, and a write is taken only with the
// session of the user its user_id names.
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"

namespace test {
namespace {

class Sessions : public ServerFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(SketchServerProcess::addUser(database, "bob", "bobs password").exitStatus, 0);
        ServerFixture::SetUp();
        bob.emplace(server->baseAddress(), "bob", "bobs password");
        bobId = std::stoll(TestDatabase(database).column("SELECT id FROM users WHERE name = 'bob'").at(0));
        sketch = client->addSketch(userId, "ada's");
    }

    std::optional<FormClient> bob;
    std::int64_t bobId = 0;
    std::int64_t sketch = 0;
};

TEST_F(Sessions, AWriteNeedsTheSessionOfTheUserItNames) {
    const auto addSketch = [](std::int64_t user) {
        return std::pair<std::string, FormFieldList>{"/data/add_sketch",
                                                     {{"user_id", std::to_string(user)}, {"title", "t"}}};
    };
    const auto addLine = [&](std::int64_t user) {
        return std::pair<std::string, FormFieldList>{"/data/add_line",
                                                     {{"user_id", std::to_string(user)},
                                                      {"sketch_id", std::to_string(sketch)},
                                                      {"color", "c"},
                                                      {"width", "1"},
                                                      {"points", "[[1,2]]"}}};
    };
    const std::string adaCookie = client->cookie();
    struct Case {
        std::string name, cookie;
        std::int64_t user;
        int status;
    };
    const std::vector<Case> cases{
        {"no cookie", "", userId, 401},
        {"a cookie of another name", "session=" + adaCookie.substr(adaCookie.find('=') + 1), userId, 401},
        {"a token that is not one", "tenlines_session=zz", userId, 401},
        {"a token of the right form nobody was given", "tenlines_session=" + std::string(64, 'a'), userId, 401},
        {"ada's session for bob", adaCookie, bobId, 403},
        {"ada's session for nobody", adaCookie, 999999, 403},
        {"bob's session for ada", bob->cookie(), userId, 403},
    };
    FormClient stranger(server->baseAddress());
    TestDatabase stored(database);
    for (const auto& c : cases) {
        for (const auto& [path, fields] : {addSketch(c.user), addLine(c.user)}) {
            SCOPED_TRACE(c.name + " " + path);
            stranger.setCookie(c.cookie);
            EXPECT_TRUE(stranger.post(path, fields).failedWith(c.status));
        }
    }
    EXPECT_EQ(stored.count("sketches"), 1);
    EXPECT_EQ(stored.count("lines"), 0);

    // Each with their own session; the line is its session's user's.
    stranger.setCookie("other=1; " + bob->cookie() + "; more=2");
    for (const auto& [path, fields] : {addSketch(bobId), addLine(bobId)}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(stranger.post(path, fields).succeeded());
    }
    EXPECT_EQ(stored.column("SELECT author_id FROM lines"), std::vector<std::string>{std::to_string(bobId)});
    // Reading needs no session.
    EXPECT_EQ(FormClient(server->baseAddress()).lines(userId, sketch).size(), 1u);
}

TEST_F(Sessions, TheCookieIsPrivateRandomAndKeptOnlyAsItsHash) {
    const auto reply =
        FormClient(server->baseAddress()).post("/login/login", {{"username", kName}, {"password", kPassword}});
    ASSERT_TRUE(reply.succeeded());
    const std::regex form("tenlines_session=([0-9a-f]{64}); Max-Age=604800; Path=/; HttpOnly; SameSite=Strict");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(reply.setCookie, match, form)) << reply.setCookie;
    const std::string token = match[1];
    EXPECT_NE("tenlines_session=" + token, client->cookie());

    // Both sessions work.
    FormClient second(server->baseAddress());
    second.setCookie("tenlines_session=" + token);
    EXPECT_NO_THROW(second.addSketch(userId, "second session"));
    EXPECT_NO_THROW(client->addSketch(userId, "first session"));

    TestDatabase stored(database);
    const auto hashes = stored.column("SELECT token_hash FROM sessions ORDER BY expires_at");
    EXPECT_EQ(hashes.size(), 3u);
    for (const auto& hash : hashes) {
        EXPECT_TRUE(std::regex_match(hash, std::regex("[0-9a-f]{64}"))) << hash;
        EXPECT_NE(hash, token);
    }
    EXPECT_EQ(databaseBytes(database).find(token), std::string::npos);
}

TEST_F(Sessions, AnEndedSessionIsRefused) {
    // A second ago, in seconds since the epoch (the server's clock is this one).
    TestDatabase(database).execute("UPDATE sessions SET expires_at = " + std::to_string(std::time(nullptr) - 1) +
                                   " WHERE user_id = " + std::to_string(userId));
    EXPECT_TRUE(
        client->post("/data/add_sketch", {{"user_id", std::to_string(userId)}, {"title", "late"}}).failedWith(401));
    EXPECT_NO_THROW(bob->addSketch(bobId, "bob's session goes on"));
    // A new login starts a new one, and forgets the ended.
    client->login(kName, kPassword);
    EXPECT_NO_THROW(client->addSketch(userId, "again"));
    EXPECT_EQ(TestDatabase(database).count("sessions"), 2);
}

TEST_F(Sessions, AUserKeepsTheLatestTwentySessions) {
    // The fixture's login, then 20 more: the first is the one that ends.
    const std::string first = client->cookie();
    FormClient later(server->baseAddress());
    for (int i = 0; i < 20; ++i) later.login(kName, kPassword);
    EXPECT_EQ(TestDatabase(database).column("SELECT COUNT(*) FROM sessions WHERE user_id = " + std::to_string(userId)),
              std::vector<std::string>{"20"});
    EXPECT_NO_THROW(later.addSketch(userId, "the latest session"));
    EXPECT_TRUE(client->post("/data/add_sketch", {{"user_id", std::to_string(userId)}, {"title", "the first"}})
                    .failedWith(401));
    // Bob's session is his own, whatever ada does.
    EXPECT_NO_THROW(bob->addSketch(bobId, "bob's"));
}

}  // namespace
}  // namespace test
