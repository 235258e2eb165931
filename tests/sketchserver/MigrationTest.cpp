// A database of the first version, which kept no counts on its sketches and
// no sessions, is brought up to date when the server opens it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/FormClient.h"
#include "sketchserver/TestDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/SketchServerProcess.h"

namespace test {
namespace {

TEST(Migration, AFirstVersionDatabaseIsCountedAndServed) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    {
        // As the first version left it.
        TestDatabase old(database);
        old.execute("DROP TABLE sessions");
        old.execute("ALTER TABLE sketches DROP COLUMN line_count");
        old.execute("ALTER TABLE sketches DROP COLUMN point_count");
        old.execute("PRAGMA user_version = 1");
        old.execute("INSERT INTO sketches (owner_id, title) VALUES (1, 'two lines'), (1, 'none')");
        old.execute(
            "INSERT INTO lines (sketch_id, author_id, color, width, points) VALUES "
            "(1, 1, 'red', 2.0, '[[1.0,2.0],[3.0,4.0],[5.0,6.0]]'), (1, 1, 'blue', 1.5, '[[7.0,8.0]]')");
    }
    SketchServerProcess server(database);
    TestDatabase stored(database);
    EXPECT_EQ(stored.column("PRAGMA user_version"), std::vector<std::string>{"2"});
    EXPECT_EQ(stored.column("SELECT line_count || ' ' || point_count FROM sketches ORDER BY id"),
              (std::vector<std::string>{"2 4", "0 0"}));

    FormClient ada(server.baseAddress(), "ada", "pw");
    const auto lines = ada.lines(1, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["color"], "red");
    EXPECT_EQ(lines[1]["points"], nlohmann::json::parse("[[7.0,8.0]]"));
    ada.addLine(1, 1, "green");
    EXPECT_EQ(stored.column("SELECT line_count || ' ' || point_count FROM sketches WHERE id = 1"),
              std::vector<std::string>{"3 6"});
}

TEST(Migration, ADatabaseOfALaterVersionIsRefused) {
    ScratchDirectory scratch;
    const auto database = scratch.path() / "x.db";
    ASSERT_EQ(SketchServerProcess::addUser(database, "ada", "pw").exitStatus, 0);
    TestDatabase(database).execute("PRAGMA user_version = 3");
    const auto added = SketchServerProcess::addUser(database, "bob", "pw");
    EXPECT_EQ(added.exitStatus, 1);
    EXPECT_NE(added.err.find("newer tenlines-server"), std::string::npos) << added.err;
}

}  // namespace
}  // namespace test
