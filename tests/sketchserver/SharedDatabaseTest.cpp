// Several servers on one PostgreSQL database, and what the database's
// comings and goings do to them. These run only against PostgreSQL
// (TENLINES_TEST_POSTGRES): SQLite has one server per file.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/LineWriters.h"
#include "sketchserver/TestDatabase.h"
#include "support/ChildProcess.h"
#include "support/Eventually.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr int kServers = 3;
constexpr int kWritersEach = 4;

class SharedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testingPostgres()) GTEST_SKIP() << "several servers share a PostgreSQL database only";
        for (const char* name : {"ada", "bob"})
            ASSERT_EQ(SketchServerProcess::addUser(database, name, std::string(name) + " pw").exitStatus, 0);
        for (int i = 0; i < kServers; ++i) servers.push_back(std::make_unique<SketchServerProcess>(database));
    }

    // The colours of the sketch's lines as the server `i` serves them.
    std::vector<std::string> colorsThrough(int i, std::int64_t sketch) {
        std::vector<std::string> colors;
        for (const auto& line : FormClient(servers[i]->baseAddress(), "ada", "ada pw").lines(1, sketch))
            colors.push_back(line["color"]);
        return colors;
    }

    ScratchDirectory scratch;
    std::filesystem::path database = scratch.path() / "shared.db";
    std::vector<std::unique_ptr<SketchServerProcess>> servers;
};

TEST_F(SharedDatabase, WritesThroughEveryServerAtOnceAreReadAlikeThroughEach) {
    FormClient ada(servers[0]->baseAddress(), "ada", "ada pw");
    const auto sketch = ada.addSketch(1, "three servers");
    std::map<std::int64_t, std::string> acknowledged;
    {
        // A session made by one server is honoured by all: the writers of
        // every server carry the cookie of ada's login through the first.
        std::vector<std::unique_ptr<LineWriters>> writers;
        for (int i = 0; i < kServers; ++i)
            writers.push_back(
                std::make_unique<LineWriters>(servers[i]->baseAddress(), ada.cookie(), 1, sketch, kWritersEach));
        for (auto& each : writers) ASSERT_TRUE(each->waitForAcknowledged(100));
        // A server killed in the middle of its writes loses none it acknowledged.
        servers[2]->kill();
        for (int i = 0; i < 2; ++i) servers[i]->stop();
        for (auto& each : writers) {
            const auto lines = each->finish();
            acknowledged.insert(lines.begin(), lines.end());
        }
    }
    servers[0] = std::make_unique<SketchServerProcess>(database);
    servers[1] = std::make_unique<SketchServerProcess>(database);
    servers[2] = std::make_unique<SketchServerProcess>(database);

    const auto lines = storedLines(database);
    expectAllStored(acknowledged, lines);
    TestDatabase stored(database);
    // The sketch's counts are its lines', whichever server wrote them.
    EXPECT_EQ(stored.column("SELECT line_count FROM sketches"), std::vector<std::string>{std::to_string(lines.size())});
    // Every server serves the same lines in the same order.
    const auto first = colorsThrough(0, sketch);
    EXPECT_EQ(first.size(), lines.size());
    for (int i = 1; i < kServers; ++i) EXPECT_EQ(colorsThrough(i, sketch), first) << "server " << i;
}

TEST_F(SharedDatabase, AnUpvoteCountsOncePerPersonWhicheverServerTakesIt) {
    FormClient ada(servers[0]->baseAddress(), "ada", "ada pw");
    const auto sketch = ada.addSketch(1, "liked");
    std::vector<std::thread> voters;
    std::atomic<int> failed{0};
    for (int i = 0; i < kServers * 4; ++i) {
        voters.emplace_back([&, i] {
            FormClient bob(servers[i % kServers]->baseAddress(), "bob", "bob pw");
            if (!bob.post("/data/upvote", {{"user_id", "2"}, {"sketch_id", std::to_string(sketch)}}).succeeded())
                ++failed;
        });
    }
    for (auto& voter : voters) voter.join();
    EXPECT_EQ(failed, 0);
    for (int i = 0; i < kServers; ++i) {
        const auto reply = ada.post("/data/get_sketch", {{"user_id", "1"}, {"sketch_id", std::to_string(sketch)}});
        EXPECT_EQ(reply.json["sketch"]["upvotes"], 1);
    }
    EXPECT_EQ(TestDatabase(database).count("upvotes"), 1);
}

TEST_F(SharedDatabase, ADatabaseRestartDuringRequestsGivesBusyAnswersThenService) {
    FormClient ada(servers[0]->baseAddress(), "ada", "ada pw");
    const auto sketch = ada.addSketch(1, "restarted");
    std::atomic<bool> done{false};
    std::atomic<int> busy{0}, added{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kServers; ++i) {
        clients.emplace_back([&, i] {
            FormClient client(servers[i]->baseAddress());
            client.setCookie(ada.cookie());
            while (!done) {
                const auto reply = client.post("/data/add_line", {{"user_id", "1"},
                                                                  {"sketch_id", std::to_string(sketch)},
                                                                  {"color", "c" + std::to_string(i)},
                                                                  {"width", "1"},
                                                                  {"points", "[[1,2]]"}});
                if (reply.succeeded()) {
                    ++added;
                } else if (reply.failedWith(503)) {
                    ++busy;
                    EXPECT_EQ(reply.retryAfter, "1");
                } else {
                    ++other;
                }
            }
        });
    }
    ASSERT_TRUE(eventually([&] { return added >= 30; }));
    restartPostgres();
    const int addedAfterRestart = added;
    // Service again on every server once the database is back.
    ASSERT_TRUE(eventually([&] { return added >= addedAfterRestart + 30; }));
    done = true;
    for (auto& client : clients) client.join();
    EXPECT_EQ(other, 0);
    for (auto& server : servers) EXPECT_NE(server->err().find("the database does not answer"), std::string::npos);
    EXPECT_GT(busy, 0);
    // Every line acknowledged is stored (a line whose commit was cut off may
    // be stored without its answer), and the sketch's count is its lines'.
    TestDatabase stored(database);
    const std::int64_t lines = stored.count("lines");
    EXPECT_GE(lines, added.load());
    EXPECT_EQ(stored.column("SELECT line_count FROM sketches"), std::vector<std::string>{std::to_string(lines)});
    for (auto& server : servers) EXPECT_EQ(server->stop(), 0);
}

TEST(SharedDatabaseStart, AServerStartedBeforeItsDatabaseAnswersKeepsTryingAndSaysSo) {
    if (!testingPostgres()) GTEST_SKIP() << "only a PostgreSQL database is waited for";
    ScratchDirectory scratch;
    // A socket folder in which no database listens (yet).
    const std::string uri = postgresUriFor("postgresql:///x?host=" + scratch.path().string() + "&port=5432", "x");
    ChildProcess server(TENLINES_SERVER_BINARY, {"--port", "0", "--db", uri});
    ASSERT_TRUE(eventually([&] { return server.err().find("trying again in 1.0 s") != std::string::npos; }));
    EXPECT_NE(server.err().find("tenlines-server: the PostgreSQL database does not answer ("), std::string::npos);
    EXPECT_EQ(server.out(), "");
    // A stop is heard while it waits.
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(std::chrono::seconds(10)), 0);
}

TEST(SharedDatabaseStart, ADatabaseOfALaterVersionIsRefused) {
    if (!testingPostgres()) GTEST_SKIP() << "the PostgreSQL schema's version";
    ScratchDirectory scratch;
    const auto database = scratch.path() / "later.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    TestDatabase(database).execute("UPDATE schema_version SET version = 99");
    ChildProcess server(TENLINES_SERVER_BINARY, {"--port", "0", "--db", serverDatabase(database)});
    EXPECT_EQ(server.wait(std::chrono::seconds(30)), 1);
    EXPECT_EQ(
        server.err(),
        "tenlines-server: cannot open the PostgreSQL database: the database was made by a newer tenlines-server\n");
}

}  // namespace
}  // namespace test
