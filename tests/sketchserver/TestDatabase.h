#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace test {

// A server's database opened by the test itself, beside the server, to see
// what was stored: the SQLite file at a path (WAL lets both read), or, with
// TENLINES_TEST_POSTGRES set, the PostgreSQL database that stands for that
// path (serverDatabase). The SQL the tests pass is what both understand.
class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& file);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The first column of every row `sql` answers, as text (NULL as "").
    std::vector<std::string> column(const std::string& sql);
    std::int64_t count(const std::string& table);
    // Runs SQL statements that answer nothing, such as an UPDATE.
    void execute(const std::string& sql);
    // The names of its tables, in order.
    std::vector<std::string> tables();

private:
    sqlite3* sqlite_ = nullptr;
    pg_conn* postgres_ = nullptr;
};

// Every line the server's database holds: line id -> colour.
std::map<std::int64_t, std::string> storedLines(const std::filesystem::path& database);
// Fails the test for each line of `acknowledged` (id -> colour) that is not
// among `stored` with that colour.
void expectAllStored(const std::map<std::int64_t, std::string>& acknowledged,
                     const std::map<std::int64_t, std::string>& stored);

// The bytes of the database file and of its write-ahead log, if any. Under
// PostgreSQL, every row of every table as text: what is stored, to look for
// a secret in.
std::string databaseBytes(const std::filesystem::path& file);

// Whether a server given `file` kept nothing there: no file, or under
// PostgreSQL a database without tables.
bool storedNothing(const std::filesystem::path& file);

}  // namespace test
