// Databases of earlier versions are brought up to date when the server opens
// them: version 1 kept no counts on its sketches and no sessions; version 2
// no turns, sharing rules, artists or social records.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/TestDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

constexpr const char* kVersion1 = R"(
CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL);
CREATE TABLE sketches (id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL REFERENCES users(id), title TEXT NOT NULL);
CREATE TABLE lines (id INTEGER PRIMARY KEY, sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id), color TEXT NOT NULL, width REAL NOT NULL, points TEXT NOT NULL);
CREATE INDEX lines_by_sketch ON lines(sketch_id, id);
PRAGMA user_version = 1;
)";

constexpr const char* kVersion2 = R"(
CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL);
CREATE TABLE sketches (id INTEGER PRIMARY KEY, owner_id INTEGER NOT NULL REFERENCES users(id), title TEXT NOT NULL,
    line_count INTEGER NOT NULL DEFAULT 0, point_count INTEGER NOT NULL DEFAULT 0);
CREATE TABLE lines (id INTEGER PRIMARY KEY, sketch_id INTEGER NOT NULL REFERENCES sketches(id),
    author_id INTEGER NOT NULL REFERENCES users(id), color TEXT NOT NULL, width REAL NOT NULL, points TEXT NOT NULL);
CREATE INDEX lines_by_sketch ON lines(sketch_id, id);
CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
    expires_at INTEGER NOT NULL);
CREATE INDEX sessions_by_expiry ON sessions(expires_at);
PRAGMA user_version = 2;
)";

// ada's password hash, as --add-user makes it.
std::string passwordHashOf(const std::string& password) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "hash.db";
    EXPECT_EQ(SketchServerProcess::addUser(database, "ada", password).exitStatus, 0);
    return TestDatabase(database).column("SELECT password_hash FROM users").at(0);
}

TEST(Migration, EarlierVersionsAreCountedAndServed) {
    if (testingPostgres()) GTEST_SKIP() << "the schema versions of SQLite databases";
    const std::string hash = passwordHashOf("pw");
    struct Case {
        const char* name;
        const char* schema;
        const char* sketches;
    };
    const Case cases[] = {
        {"version 1", kVersion1, "INSERT INTO sketches (owner_id, title) VALUES (1, 'two lines'), (1, 'none')"},
        {"version 2", kVersion2,
         "INSERT INTO sketches (owner_id, title, line_count, point_count) VALUES (1, 'two lines', 2, 4), "
         "(1, 'none', 0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const auto database = scratch.path() / "x.db";
        {
            std::ofstream(database).close();
            TestDatabase old(database);
            old.execute(c.schema);
            old.execute("INSERT INTO users (name, password_hash) VALUES ('ada', '" + hash + "'), ('bob', '" + hash +
                        "')");
            old.execute(c.sketches);
            old.execute(
                "INSERT INTO lines (sketch_id, author_id, color, width, points) VALUES "
                "(1, 1, 'red', 2.0, '[[1.0,2.0],[3.0,4.0],[5.0,6.0]]'), (1, 2, 'blue', 1.5, '[[7.0,8.0]]')");
        }
        SketchServerProcess server(database);
        TestDatabase stored(database);
        EXPECT_EQ(stored.column("PRAGMA user_version"), std::vector<std::string>{"3"});
        EXPECT_EQ(stored.column("SELECT line_count || ' ' || point_count || ' ' || public FROM sketches ORDER BY id"),
                  (std::vector<std::string>{"2 4 1", "0 0 1"}));

        FormClient ada(server.baseAddress(), "ada", "pw");
        const auto lines = ada.lines(1, 1);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["color"], "red");
        EXPECT_EQ(lines[1]["points"], nlohmann::json::parse("[[7.0,8.0]]"));
        EXPECT_EQ(lines[1]["turn_id"], nullptr);
        ada.addLine(1, 1, "green");
        EXPECT_EQ(stored.column("SELECT line_count || ' ' || point_count FROM sketches WHERE id = 1"),
                  std::vector<std::string>{"3 6"});
        // Its two artists, counted from the lines; the older sketch later in the feed.
        const auto feed = ada.post("/data/list_sketches", {{"user_id", "1"}});
        ASSERT_TRUE(feed.succeeded()) << feed.body;
        ASSERT_EQ(feed.json["sketches"].size(), 2u);
        EXPECT_EQ(feed.json["sketches"][0]["title"], "none");
        EXPECT_EQ(feed.json["sketches"][1]["artists"], 2);
    }
}

TEST(Migration, ADatabaseOfALaterVersionIsRefused) {
    if (testingPostgres()) GTEST_SKIP() << "the schema version of an SQLite database";
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    TestDatabase(database).execute("PRAGMA user_version = 4");
    const auto added = SketchServerProcess::addUser(database, "bob", "pw");
    EXPECT_EQ(added.exitStatus, 1);
    EXPECT_NE(added.err.find("newer tenlines-server"), std::string::npos) << added.err;
}

}  // namespace
}  // namespace test
