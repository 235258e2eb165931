// Where the server tests keep a server's data: an SQLite file at a path, or,
// with TENLINES_TEST_POSTGRES set, a PostgreSQL database of its own for each
// path; and TestDatabase reading either.
#include <libpq-fe.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sketchserver/TestDatabase.h"
#include "support/ScratchDirectory.h"
#include "support/ServerDatabase.h"

namespace test {
namespace {

// The options a connection string sets, as libpq reads them.
std::map<std::string, std::string> optionsOf(const std::string& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    if (!options) {
        const std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw std::runtime_error(connection + ": " + message);
    }
    std::map<std::string, std::string> set;
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (option->val) set[option->keyword] = option->val;
    PQconninfoFree(options);
    return set;
}

TEST(ServerDatabase, AUriForAnotherDatabaseKeepsEveryOtherOption) {
    struct Case {
        std::string uri;
        std::map<std::string, std::string> expected;  // without dbname
    };
    const Case cases[] = {
        {"postgresql:///postgres?host=/tmp/pg-Ab12&port=5432&user=tenlines",
         {{"host", "/tmp/pg-Ab12"}, {"port", "5432"}, {"user", "tenlines"}}},
        {"postgres://ada:p%40ss%2Fw%26rd%3D%20@localhost:5433/maintenance?sslmode=disable&application_name=a%20b",
         {{"user", "ada"},
          {"password", "p@ss/w&rd= "},
          {"host", "localhost"},
          {"port", "5433"},
          {"sslmode", "disable"},
          {"application_name", "a b"}}},
        {"postgresql://one:5432,two:5433/postgres", {{"host", "one,two"}, {"port", "5432,5433"}}},
        {"host='/tmp/a folder' port=5432 dbname=postgres user=x",
         {{"host", "/tmp/a folder"}, {"port", "5432"}, {"user", "x"}}},
        {"postgresql://", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const std::string uri = postgresUriFor(c.uri, "t_0123456789abcdef");
        EXPECT_EQ(uri.rfind("postgresql://", 0), 0u) << uri;
        auto expected = c.expected;
        expected["dbname"] = "t_0123456789abcdef";
        EXPECT_EQ(optionsOf(uri), expected) << uri;
    }
    EXPECT_THROW(postgresUriFor("host='unterminated", "t_0"), std::runtime_error);
    EXPECT_THROW(postgresUriFor("postgresql://h/db?nonsense=1", "t_0"), std::runtime_error);
}

TEST(ServerDatabase, EachPathHasAnEmptyDatabaseOfItsOwn) {
    ScratchDirectory scratch;
    const auto first = scratch.path() / "x.db";
    const auto second = scratch.path() / "y.db";
    if (testingPostgres()) {
        EXPECT_NE(serverDatabase(first), serverDatabase(second));
        EXPECT_EQ(serverDatabase(first), serverDatabase(first));
        EXPECT_EQ(serverDatabase(first).rfind("postgresql:///t_", 0), 0u) << serverDatabase(first);
    } else {
        EXPECT_EQ(serverDatabase(first), first.string());
        // An SQLite file is opened only where there is one.
        EXPECT_THROW(TestDatabase{first}, std::runtime_error);
        std::ofstream(first).close();
    }
    EXPECT_TRUE(storedNothing(second));
    EXPECT_EQ(TestDatabase(first).tables(), std::vector<std::string>{});

    TestDatabase(first).execute(
        "CREATE TABLE kept (n INTEGER NOT NULL, word TEXT); "
        "INSERT INTO kept (n, word) VALUES (7, 'seven'), (8, 'eight'), (9, NULL)");
    TestDatabase stored(first);
    EXPECT_EQ(stored.count("kept"), 3);
    EXPECT_EQ(stored.column("SELECT word FROM kept ORDER BY n"), (std::vector<std::string>{"seven", "eight", ""}));
    EXPECT_EQ(stored.tables(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(storedNothing(first));
    EXPECT_NE(databaseBytes(first).find("eight"), std::string::npos);
    // The other path's database is still empty.
    EXPECT_TRUE(storedNothing(second));
    EXPECT_THROW(stored.execute("INSERT INTO kept (n) VALUES (NULL)"), std::runtime_error);
    EXPECT_THROW(stored.column("SELECT nothing FROM nowhere"), std::runtime_error);
    EXPECT_EQ(stored.count("kept"), 3);
}

}  // namespace
}  // namespace test
