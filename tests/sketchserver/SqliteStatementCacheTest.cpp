// The SQLite connection's kept statements: each use starts afresh (no row,
// no binding, no read snapshot left from the last), two uses of one text
// at once are apart, and closing finalizes them all.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/sqlite/SqliteConnection.h"
#include "support/ScratchDirectory.h"

namespace test {
namespace {

using sketchserver::SqliteConnection;

constexpr const char* kInsert = "INSERT INTO t (v) VALUES (?1)";
constexpr const char* kAll = "SELECT v FROM t ORDER BY rowid";
constexpr const char* kCount = "SELECT COUNT(*) FROM t";

std::filesystem::path emptyDatabase(const ScratchDirectory& scratch) {
    const auto file = scratch.write("x.db", "");
    SqliteConnection connection(file);
    connection.execute("PRAGMA journal_mode = WAL");
    connection.execute("CREATE TABLE t (v INTEGER UNIQUE)");
    return file;
}

std::vector<std::optional<std::int64_t>> all(SqliteConnection& connection) {
    auto query = connection.prepare(kAll);
    std::vector<std::optional<std::int64_t>> values;
    while (query.step()) values.push_back(query.optionalInteger(0));
    return values;
}

TEST(SqliteStatementCache, AReusedStatementHasNoBindingRowOrErrorLeftFromItsLastUse) {
    ScratchDirectory scratch;
    SqliteConnection connection(emptyDatabase(scratch));
    connection.prepare(kInsert).bindInteger(1, 1).step();
    // The same value again breaks the UNIQUE rule; the statement still serves.
    EXPECT_THROW(connection.prepare(kInsert).bindInteger(1, 1).step(), std::runtime_error);
    connection.prepare(kInsert).bindInteger(1, 2).step();
    // Nothing bound: NULL, not the 2 of the last use.
    connection.prepare(kInsert).step();
    // Left on its first row: the next use starts from the first again.
    {
        auto query = connection.prepare(kAll);
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.integer(0), 1);
    }
    EXPECT_EQ(all(connection), (std::vector<std::optional<std::int64_t>>{1, 2, std::nullopt}));
}

TEST(SqliteStatementCache, AStatementLeftOnARowKeepsNoOldSnapshot) {
    ScratchDirectory scratch;
    const auto file = emptyDatabase(scratch);
    SqliteConnection reader(file);
    SqliteConnection writer(file);
    {
        auto count = reader.prepare(kCount);
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.integer(0), 0);
    }
    writer.prepare(kInsert).bindInteger(1, 7).step();
    EXPECT_EQ(reader.prepare(kCount).singleInteger(), 1);
    // Nor a read transaction that would keep the reader from writing.
    reader.execute("BEGIN IMMEDIATE");
    reader.prepare(kInsert).bindInteger(1, 8).step();
    reader.execute("COMMIT");
    EXPECT_EQ(writer.prepare(kCount).singleInteger(), 2);
}

TEST(SqliteStatementCache, TwoUsesOfOneTextAtOnceAreApart) {
    ScratchDirectory scratch;
    SqliteConnection connection(emptyDatabase(scratch));
    for (const int v : {1, 2, 3}) connection.prepare(kInsert).bindInteger(1, v).step();
    const char* from = "SELECT v FROM t WHERE v >= ?1 ORDER BY v";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto outer = connection.prepare(from);
        outer.bindInteger(1, 1);
        auto inner = connection.prepare(from);
        inner.bindInteger(1, 3);
        ASSERT_TRUE(outer.step());
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(outer.integer(0), 1);
        EXPECT_EQ(inner.integer(0), 3);
        EXPECT_FALSE(inner.step());
        ASSERT_TRUE(outer.step());
        EXPECT_EQ(outer.integer(0), 2);
    }
}

TEST(SqliteStatementCache, ClosingTheLastConnectionFinalizesItsStatementsAndFoldsTheLog) {
    ScratchDirectory scratch;
    const auto file = emptyDatabase(scratch);
    {
        SqliteConnection connection(file);
        connection.execute("BEGIN IMMEDIATE");
        connection.prepare(kInsert).bindInteger(1, 1).step();
        connection.execute("COMMIT");
        EXPECT_EQ(all(connection).size(), 1u);
        ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    }
    // A statement left unfinalized would have kept the connection open, and
    // the log with it.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    SqliteConnection again(file);
    EXPECT_EQ(all(again).size(), 1u);
}

}  // namespace
}  // namespace test
