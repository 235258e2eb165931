// What people share around sketches: who may see a sketch, the feed and its
// counts, comments, upvotes once per user, invitations, users and turns.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/ServerFixture.h"
#include "sketchserver/TestDatabase.h"

namespace test {
namespace {

class Sharing : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // Beside the running server, after ada.
        for (const char* name : {"bob", "carol"})
            ASSERT_EQ(SketchServerProcess::addUser(database, name, std::string(name) + " pw").exitStatus, 0);
        bob.emplace(server->baseAddress(), "bob", "bob pw");
        carol.emplace(server->baseAddress(), "carol", "carol pw");
    }

    static constexpr std::int64_t kBob = 2;
    static constexpr std::int64_t kCarol = 3;

    // A Success reply of `client` to `path`, with user_id its own.
    static nlohmann::json asked(FormClient& client, std::int64_t user, const std::string& path,
                                FormFieldList fields = {}) {
        fields.insert(fields.begin(), {"user_id", std::to_string(user)});
        const auto reply = client.post(path, fields);
        if (!reply.succeeded()) throw std::runtime_error(path + " answered " + reply.body);
        return reply.json;
    }

    static std::int64_t sketchOf(FormClient& client, std::int64_t user, const std::string& title, bool isPublic) {
        return asked(client, user, "/data/add_sketch",
                     {{"title", title}, {"public", isPublic ? "1" : "0"}})["sketch_id"];
    }

    static std::vector<std::string> feedTitles(FormClient& client, std::int64_t user) {
        const auto feed = asked(client, user, "/data/list_sketches");
        std::vector<std::string> titles;
        for (const auto& sketch : feed["sketches"]) titles.push_back(sketch["title"]);
        return titles;
    }

    std::optional<FormClient> bob, carol;
};

TEST_F(Sharing, APrivateSketchIsTheOwnersAndTheInvitedsOnly) {
    const auto harbour = sketchOf(*client, userId, "Harbour", false);
    sketchOf(*client, userId, "Open", true);
    EXPECT_EQ(feedTitles(*client, userId), (std::vector<std::string>{"Open", "Harbour"}));
    EXPECT_EQ(feedTitles(*bob, kBob), std::vector<std::string>{"Open"});

    const std::string sketch = std::to_string(harbour);
    const FormFieldList line{{"sketch_id", sketch}, {"color", "c"}, {"width", "1"}, {"points", "[[1,2]]"}};
    const auto asBob = [&](const std::string& path, FormFieldList fields) {
        fields.insert(fields.begin(), {"user_id", std::to_string(kBob)});
        return bob->post(path, fields);
    };
    struct Case {
        std::string path;
        FormFieldList fields;
    };
    const std::vector<Case> refused{{"/data/add_line", line},
                                    {"/data/get_lines", {{"sketch_id", sketch}}},
                                    {"/data/get_sketch", {{"sketch_id", sketch}}},
                                    {"/data/add_comment", {{"sketch_id", sketch}, {"text", "let me in"}}},
                                    {"/data/upvote", {{"sketch_id", sketch}}},
                                    {"/data/start_turn", {{"sketch_id", sketch}}}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(asBob(c.path, c.fields).failedWith(403));
    }
    // Without a session, only its lines are even asked for.
    EXPECT_TRUE(FormClient(server->baseAddress())
                    .post("/data/get_lines", {{"user_id", "1"}, {"sketch_id", sketch}})
                    .failedWith(401));
    TestDatabase stored(database);
    EXPECT_EQ(stored.count("lines") + stored.count("comments") + stored.count("upvotes") + stored.count("turns"), 0);

    asked(*client, userId, "/data/invite", {{"sketch_id", sketch}, {"invitee_id", std::to_string(kBob)}});
    EXPECT_EQ(feedTitles(*bob, kBob), (std::vector<std::string>{"Open", "Harbour"}));
    const auto invites = asked(*bob, kBob, "/data/list_invites")["invites"];
    EXPECT_EQ(invites, nlohmann::json::parse(R"([{"sketch_id":)" + sketch + R"(,"title":"Harbour","from":"ada"}])"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(asBob(c.path, c.fields).succeeded());
    }
    // Carol is still not invited.
    EXPECT_EQ(feedTitles(*carol, kCarol), std::vector<std::string>{"Open"});
    EXPECT_EQ(asked(*carol, kCarol, "/data/list_invites")["invites"], nlohmann::json::array());
}

TEST_F(Sharing, TheFeedCountsAndOrdersByTheLatestTurn) {
    const auto first = sketchOf(*client, userId, "first", true);
    const auto second = sketchOf(*client, userId, "second", true);
    EXPECT_EQ(feedTitles(*bob, kBob), (std::vector<std::string>{"second", "first"}));

    // Bob takes a turn on the first: it comes first.
    const std::string sketch = std::to_string(first);
    const std::int64_t turn = asked(*bob, kBob, "/data/start_turn", {{"sketch_id", sketch}})["turn_id"];
    EXPECT_EQ(feedTitles(*carol, kCarol), (std::vector<std::string>{"first", "second"}));
    for (int i = 0; i < 2; ++i)
        asked(*bob, kBob, "/data/add_line",
              {{"sketch_id", sketch},
               {"color", "c"},
               {"width", "1"},
               {"points", "[[1,2]]"},
               {"turn_id", std::to_string(turn)}});
    client->addLine(userId, first, "ada's");
    // Upvotes count once per user, however often given.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(asked(*bob, kBob, "/data/upvote", {{"sketch_id", sketch}})["upvotes"], 1);
    EXPECT_EQ(asked(*carol, kCarol, "/data/upvote", {{"sketch_id", sketch}})["upvotes"], 2);
    asked(*carol, kCarol, "/data/add_comment", {{"sketch_id", sketch}, {"text", "lovely ✨"}});
    asked(*client, userId, "/data/add_comment", {{"sketch_id", sketch}, {"text", "thanks & welcome"}});

    const auto feed = asked(*bob, kBob, "/data/list_sketches");
    ASSERT_EQ(feed["sketches"].size(), 2u);
    const auto& row = feed["sketches"][0];
    EXPECT_EQ(row["id"], first);
    EXPECT_EQ(row["owner"], "ada");
    EXPECT_EQ(row["artists"], 2);
    EXPECT_EQ(row["lines"], 3);
    EXPECT_EQ(row["upvotes"], 2);
    EXPECT_EQ(row["comments"], 2);
    EXPECT_EQ(row["upvoted"], true);
    EXPECT_EQ(asked(*client, userId, "/data/list_sketches")["sketches"][0]["upvoted"], false);
    EXPECT_EQ(feed["sketches"][1]["id"], second);
    EXPECT_EQ(feed["more"], false);

    // A page of one, then the rest after it.
    const auto page = asked(*bob, kBob, "/data/list_sketches", {{"limit", "1"}});
    EXPECT_EQ(page["more"], true);
    const auto rest = asked(*bob, kBob, "/data/list_sketches",
                            {{"before", std::to_string(page["sketches"][0]["activity"].get<std::int64_t>())}});
    ASSERT_EQ(rest["sketches"].size(), 1u);
    EXPECT_EQ(rest["sketches"][0]["id"], second);

    // The sketches each drew a line in: bob the first, carol none.
    const auto drawnBy = [](FormClient& by, std::int64_t user) {
        const auto reply = asked(by, user, "/data/list_sketches", {{"drawn", "1"}});
        std::vector<std::int64_t> ids;
        for (const auto& row : reply["sketches"]) ids.push_back(row["id"]);
        return ids;
    };
    EXPECT_EQ(drawnBy(*bob, kBob), std::vector<std::int64_t>{first});
    EXPECT_EQ(drawnBy(*carol, kCarol), std::vector<std::int64_t>{});
    EXPECT_TRUE(bob->post("/data/list_sketches", {{"user_id", std::to_string(kBob)}, {"drawn", "2"}}).failedWith(400));

    // The sketch with its comments in order; its lines keep author and turn.
    const auto detail = asked(*carol, kCarol, "/data/get_sketch", {{"sketch_id", sketch}});
    EXPECT_EQ(detail["sketch"]["comments"], 2);
    ASSERT_EQ(detail["comments"].size(), 2u);
    EXPECT_EQ(detail["comments"][0]["author"], "carol");
    EXPECT_EQ(detail["comments"][0]["text"], "lovely ✨");
    EXPECT_EQ(detail["comments"][1]["author"], "ada");
    const auto lines = carol->lines(kCarol, first);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["author_id"], kBob);
    EXPECT_EQ(lines[0]["turn_id"], turn);
    EXPECT_EQ(lines[2]["author_id"], userId);
    EXPECT_EQ(lines[2]["turn_id"], nullptr);
}

TEST_F(Sharing, InvitationsAndTurnsFollowTheirRules) {
    const std::string sketch = std::to_string(sketchOf(*client, userId, "rules", false));
    const auto invite = [&](FormClient& from, std::int64_t user, const std::string& invitee) {
        return from.post("/data/invite",
                         {{"user_id", std::to_string(user)}, {"sketch_id", sketch}, {"invitee_id", invitee}});
    };
    EXPECT_TRUE(invite(*client, userId, std::to_string(userId)).failedWith(400));
    EXPECT_TRUE(invite(*client, userId, "999").failedWith(404));
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(invite(*client, userId, std::to_string(kBob)).succeeded());
    EXPECT_EQ(asked(*bob, kBob, "/data/list_invites")["invites"].size(), 1u);
    // Only the owner invites, even one who is invited.
    EXPECT_TRUE(invite(*bob, kBob, std::to_string(kCarol)).failedWith(403));

    // A line names only its author's own turn on that sketch.
    const auto adasTurn = asked(*client, userId, "/data/start_turn", {{"sketch_id", sketch}})["turn_id"];
    const auto other = std::to_string(sketchOf(*bob, kBob, "bob's", true));
    const auto bobsTurnElsewhere = asked(*bob, kBob, "/data/start_turn", {{"sketch_id", other}})["turn_id"];
    for (const auto& turn : {adasTurn, bobsTurnElsewhere}) {
        SCOPED_TRACE(turn.dump());
        EXPECT_TRUE(bob->post("/data/add_line", {{"user_id", std::to_string(kBob)},
                                                 {"sketch_id", sketch},
                                                 {"color", "c"},
                                                 {"width", "1"},
                                                 {"points", "[[1,2]]"},
                                                 {"turn_id", turn.dump()}})
                        .failedWith(400));
    }
    EXPECT_EQ(TestDatabase(database).count("lines"), 0);

    // Comments have bounds.
    for (const std::string& text : {std::string(), std::string(1001, 'x')}) {
        EXPECT_TRUE(client->post("/data/add_comment", {{"user_id", "1"}, {"sketch_id", sketch}, {"text", text}})
                        .failedWith(400));
    }
}

TEST_F(Sharing, UsersAreListedButTheAskerAndEveryEndpointNeedsTheSession) {
    const auto users = asked(*bob, kBob, "/data/list_users")["users"];
    EXPECT_EQ(users, nlohmann::json::parse(R"([{"id":1,"name":"ada"},{"id":3,"name":"carol"}])"));
    const auto page = asked(*bob, kBob, "/data/list_users", {{"limit", "1"}});
    EXPECT_EQ(page["users"].size(), 1u);
    EXPECT_EQ(page["more"], true);
    EXPECT_EQ(asked(*bob, kBob, "/data/list_users", {{"after_id", "1"}})["users"][0]["name"], "carol");

    const std::string sketch = std::to_string(sketchOf(*client, userId, "s", true));
    FormClient stranger(server->baseAddress());
    for (const char* path : {"/data/list_sketches", "/data/get_sketch", "/data/add_comment", "/data/upvote",
                             "/data/list_users", "/data/invite", "/data/list_invites", "/data/start_turn"}) {
        SCOPED_TRACE(path);
        const FormFieldList fields{{"user_id", "1"}, {"sketch_id", sketch}, {"text", "t"}, {"invitee_id", "2"}};
        EXPECT_TRUE(stranger.post(path, fields).failedWith(401));
        EXPECT_TRUE(bob->post(path, fields).failedWith(403));
    }
}

}  // namespace
}  // namespace test
