// Writes that share a transaction (--group-commit on): each reply right and
// every acknowledged line stored, a write refused inside a batch alone in
// its refusal, and a batch whose transaction fails failing each of its
// writes as each would have failed alone. Writes sent together share the
// batches that form while one runs; what is checked holds whichever batches
// they fall in. Then how writes fall into batches, on a connection that
// only notes them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <map>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "sketchserver/FormClient.h"
#include "sketchserver/LineWriters.h"
#include "sketchserver/TestDatabase.h"
#include "sketchserver/store/GroupCommit.h"
#include "support/Eventually.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr int kWriters = 12;
constexpr int kRounds = 5;

FormFieldList lineFields(std::int64_t sketch, const std::string &color) {
    return {{"user_id", "1"},
            {"sketch_id", std::to_string(sketch)},
            {"color", color},
            {"width", "2"},
            {"points", "[[1,2],[3,4]]"}};
}

// `posts` sent at once, one thread each, all holding ada's session: their
// replies, in the order given.
std::vector<ServerReply> postTogether(const std::string &baseAddress, const std::string &cookie,
                                      const std::vector<std::pair<std::string, FormFieldList>> &posts) {
    std::vector<ServerReply> replies(posts.size());
    std::latch start(static_cast<std::ptrdiff_t>(posts.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < posts.size(); ++i) {
        threads.emplace_back([&, i] {
            FormClient client(baseAddress);
            client.setCookie(cookie);
            start.arrive_and_wait();
            replies[i] = client.post(posts[i].first, posts[i].second);
        });
    }
    for (auto &thread : threads) thread.join();
    return replies;
}

class GroupCommit : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
        server.emplace(database, std::vector<std::string>{"--group-commit", GetParam()});
        ada.emplace(server->baseAddress(), "ada", "pw");
    }

    ScratchDirectory scratch;
    std::filesystem::path database = scratch.path() / "x.db";
    std::optional<SketchServerProcess> server;
    std::optional<FormClient> ada;
};

TEST_P(GroupCommit, ConcurrentWritersGetTheirOwnIdsAndEveryLineIsStored) {
    const auto sketch = ada->addSketch(1, "together");
    std::map<std::int64_t, std::string> acknowledged;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<std::string, FormFieldList>> posts;
        for (int w = 0; w < kWriters; ++w)
            posts.emplace_back("/data/add_line",
                               lineFields(sketch, "round " + std::to_string(round) + " writer " + std::to_string(w)));
        const auto replies = postTogether(server->baseAddress(), ada->cookie(), posts);
        for (std::size_t w = 0; w < replies.size(); ++w) {
            ASSERT_TRUE(replies[w].succeeded()) << replies[w].body;
            const auto id = replies[w].json["line_id"].get<std::int64_t>();
            // No two replies name the same line.
            EXPECT_TRUE(acknowledged.emplace(id, posts[w].second[2].second).second) << id;
        }
    }
    const auto stored = storedLines(database);
    EXPECT_EQ(stored, acknowledged);
    EXPECT_EQ(TestDatabase(database).column("SELECT line_count FROM sketches"),
              std::vector<std::string>{std::to_string(kRounds * kWriters)});
}

TEST_P(GroupCommit, AWriteRefusedInABatchFailsAloneAndStoresNothing) {
    const auto open = ada->addSketch(1, "open");
    const auto fullOfLines = ada->addSketch(1, "full of lines");
    const auto fullOfPoints = ada->addSketch(1, "full of points");
    TestDatabase stored(database);
    stored.execute("UPDATE sketches SET line_count = 10000 WHERE id = " + std::to_string(fullOfLines));
    stored.execute("UPDATE sketches SET point_count = 999999 WHERE id = " + std::to_string(fullOfPoints));
    struct Refused {
        const char *why;
        FormFieldList fields;
        int status;
    };
    auto notYourTurn = lineFields(open, "not a turn of ada");
    notYourTurn.emplace_back("turn_id", "77");
    const std::vector<Refused> refused = {
        {"lines", lineFields(fullOfLines, "past the lines"), 409},
        {"points", lineFields(fullOfPoints, "past the points"), 409},
        {"turn", notYourTurn, 400},
    };
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<std::string, FormFieldList>> posts;
        for (const auto &each : refused) posts.emplace_back("/data/add_line", each.fields);
        for (int w = 0; w < kWriters; ++w) posts.emplace_back("/data/add_line", lineFields(open, "fine"));
        const auto replies = postTogether(server->baseAddress(), ada->cookie(), posts);
        for (std::size_t i = 0; i < refused.size(); ++i)
            EXPECT_TRUE(replies[i].failedWith(refused[i].status)) << refused[i].why << ": " << replies[i].body;
        for (std::size_t i = refused.size(); i < replies.size(); ++i)
            EXPECT_TRUE(replies[i].succeeded()) << replies[i].body;
    }
    EXPECT_EQ(stored.column("SELECT COUNT(*) FROM lines WHERE color <> 'fine'"), std::vector<std::string>{"0"});
    EXPECT_EQ(stored.count("lines"), kRounds * kWriters);
    EXPECT_EQ(
        stored.column("SELECT line_count || ' ' || point_count FROM sketches ORDER BY id"),
        (std::vector<std::string>{std::to_string(kRounds * kWriters) + " " + std::to_string(kRounds * kWriters * 2),
                                  "10000 0", "0 999999"}));
}

TEST_P(GroupCommit, KilledAmidBatchedWritesLosesNoAcknowledgedLine) {
    const auto sketch = ada->addSketch(1, "under fire");
    std::map<std::int64_t, std::string> acknowledged;
    {
        LineWriters writers(server->baseAddress(), ada->cookie(), 1, sketch, kWriters);
        ASSERT_TRUE(writers.waitForAcknowledged(3 * kWriters));
        server->kill();
        acknowledged = writers.finish();
    }
    if (!testingPostgres()) {
        EXPECT_EQ(TestDatabase(database).column("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    }
    expectAllStored(acknowledged, storedLines(database));
}

INSTANTIATE_TEST_SUITE_P(Sharing, GroupCommit, ::testing::Values("on", "off"));

// A transaction that cannot begin (another process holds SQLite's write
// lock past the busy timeout) fails every write of its batch with what a
// write alone gets; nothing is stored, and writes go on once it is let go.
TEST(GroupCommitFailure, ABatchThatCannotBeginFailsEachOfItsWritesAsAlone) {
    if (testingPostgres()) GTEST_SKIP() << "SQLite's write lock; PostgreSQL's failures are below";
    struct Case {
        const char *groupCommit;
        int writers;
    };
    for (const Case c : {Case{"off", 1}, Case{"on", 6}}) {
        SCOPED_TRACE(c.groupCommit);
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
        SketchServerProcess server(database, {"--group-commit", c.groupCommit});
        FormClient ada(server.baseAddress(), "ada", "pw");
        const auto sketch = ada.addSketch(1, "locked out");
        {
            TestDatabase locker(database);
            locker.execute("BEGIN IMMEDIATE");
            std::vector<std::pair<std::string, FormFieldList>> posts;
            for (int w = 0; w < c.writers; ++w) posts.emplace_back("/data/add_line", lineFields(sketch, "locked"));
            for (const auto &reply : postTogether(server.baseAddress(), ada.cookie(), posts))
                EXPECT_TRUE(reply.failedWith(500)) << reply.body;
            locker.execute("ROLLBACK");
        }
        EXPECT_GT(ada.addLine(1, sketch, "after"), 0);
        EXPECT_EQ(TestDatabase(database).column("SELECT color FROM lines"), std::vector<std::string>{"after"});
    }
}

// The database restarted under batched writes: each write is answered
// either with its line, stored, or 503 (the database away), never else.
TEST(GroupCommitFailure, ADatabaseRestartFailsTheBatchesItCutsWithBusyAnswers) {
    if (!testingPostgres()) GTEST_SKIP() << "a PostgreSQL database that goes away";
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    SketchServerProcess server(database, {"--group-commit", "on"});
    FormClient ada(server.baseAddress(), "ada", "pw");
    const auto sketch = ada.addSketch(1, "restarted");
    std::atomic<bool> done{false};
    std::atomic<int> busy{0}, other{0};
    std::mutex mutex;
    std::map<std::int64_t, std::string> acknowledged;
    std::vector<std::thread> clients;
    for (int w = 0; w < kWriters; ++w) {
        clients.emplace_back([&, w] {
            FormClient client(server.baseAddress());
            client.setCookie(ada.cookie());
            for (int line = 0; !done; ++line) {
                const std::string color = "writer " + std::to_string(w) + " line " + std::to_string(line);
                const auto reply = client.post("/data/add_line", lineFields(sketch, color));
                if (reply.succeeded()) {
                    std::lock_guard lock(mutex);
                    acknowledged[reply.json["line_id"].get<std::int64_t>()] = color;
                } else if (reply.failedWith(503) && reply.retryAfter == "1") {
                    ++busy;
                } else {
                    ++other;
                }
            }
        });
    }
    const auto acknowledgedCount = [&] {
        std::lock_guard lock(mutex);
        return acknowledged.size();
    };
    ASSERT_TRUE(eventually([&] { return acknowledgedCount() >= 3 * kWriters; }));
    restartPostgres();
    const auto before = acknowledgedCount();
    ASSERT_TRUE(eventually([&] { return acknowledgedCount() >= before + 3 * kWriters; }));
    done = true;
    for (auto &client : clients) client.join();
    EXPECT_EQ(other, 0);
    EXPECT_GT(busy, 0);
    expectAllStored(acknowledged, storedLines(database));
}

// The batching itself, on a connection that only notes which writes each
// transaction ran: a write that finds nothing running begins at once, the
// writes that come while a batch runs share the next, up to its size, however
// long it waits, and each batch begins once the one before it has ended.
struct NotingConnection {
    void execute(const char *) {}
    std::vector<int> writes;
};

class Batches {
public:
    explicit Batches(sketchserver::GroupCommit<NotingConnection>::Settings settings)
        : commit_(
              settings,
              [this](const std::function<void(NotingConnection &)> &body) {
                  if (holdsFirst_.exchange(false)) {
                      firstBegun_ = true;
                      letFirstGo_.acquire();
                  }
                  NotingConnection connection;
                  body(connection);
                  std::lock_guard lock(mutex_);
                  batches_.push_back(connection.writes);
              },
              [](const std::exception_ptr &) { return false; }) {}

    // The first transaction to begin waits in it until letFirstGo().
    void holdFirst() { holdsFirst_ = true; }
    bool firstBegun() const { return firstBegun_; }
    void letFirstGo() { letFirstGo_.release(); }

    void write(int id) {
        commit_.run([id](NotingConnection &connection) { connection.writes.push_back(id); });
    }
    // Starts write `id` on a thread of its own and returns once it waits
    // for its batch to begin.
    void writeBeside(int id) {
        const std::size_t waitingBefore = commit_.waitingWrites();
        writers_.emplace_back([this, id] { write(id); });
        ASSERT_TRUE(eventually([&] { return commit_.waitingWrites() == waitingBefore + 1; }));
    }
    // Once every write has returned: the writes of each transaction.
    std::vector<std::vector<int>> finish() {
        for (auto &writer : writers_) writer.join();
        writers_.clear();
        std::lock_guard lock(mutex_);
        return batches_;
    }

private:
    sketchserver::GroupCommit<NotingConnection> commit_;
    std::atomic<bool> holdsFirst_{false};
    std::atomic<bool> firstBegun_{false};
    std::binary_semaphore letFirstGo_{0};
    std::vector<std::thread> writers_;
    std::mutex mutex_;
    std::vector<std::vector<int>> batches_;
};

constexpr sketchserver::GroupCommit<NotingConnection>::Settings kShared{.shared = true};

TEST(GroupCommitBatches, AWriteThatFindsNothingRunningBeginsAlone) {
    Batches batches(kShared);
    batches.write(1);
    batches.write(2);
    EXPECT_EQ(batches.finish(), (std::vector<std::vector<int>>{{1}, {2}}));
}

TEST(GroupCommitBatches, WritesThatComeWhileABatchRunsShareTheNextUpToItsSize) {
    struct Case {
        std::size_t maxWrites;
        int writers;
        std::vector<std::vector<int>> batches;
    };
    const std::vector<Case> cases = {
        {64, 5, {{0}, {1, 2, 3, 4, 5}}},
        {3, 7, {{0}, {1, 2, 3}, {4, 5, 6}, {7}}},
        {1, 3, {{0}, {1}, {2}, {3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxWrites);
        Batches batches({.shared = true, .maxWrites = c.maxWrites});
        batches.holdFirst();
        std::thread first([&] { batches.write(0); });
        ASSERT_TRUE(eventually([&] { return batches.firstBegun(); }));
        for (int id = 1; id <= c.writers; ++id) batches.writeBeside(id);
        batches.letFirstGo();
        first.join();
        EXPECT_EQ(batches.finish(), c.batches);
    }
}

// Behind a slow commit, a batch that stopped taking writes after a while
// would leave each later write a batch, and a sync, of its own.
TEST(GroupCommitBatches, ABatchWaitingBehindASlowOneTakesTheWritesThatComeLater) {
    Batches batches(kShared);
    batches.holdFirst();
    std::thread first([&] { batches.write(0); });
    ASSERT_TRUE(eventually([&] { return batches.firstBegun(); }));
    batches.writeBeside(1);
    // Long after the batch began to wait.
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
    ASSERT_TRUE(eventually([&] { return std::chrono::steady_clock::now() > later; }));
    batches.writeBeside(2);
    batches.letFirstGo();
    first.join();
    EXPECT_EQ(batches.finish(), (std::vector<std::vector<int>>{{0}, {1, 2}}));
}

}  // namespace
}  // namespace test
