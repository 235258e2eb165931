#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace test {

// A server's SQLite database opened by the test itself, beside the server
// (WAL lets both read), to see what was stored.
class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& file);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The first column of every row `sql` answers, as text.
    std::vector<std::string> column(const std::string& sql);
    std::int64_t count(const std::string& table);
    // Runs SQL statements that answer nothing, such as an UPDATE.
    void execute(const std::string& sql);

private:
    sqlite3* database_ = nullptr;
};

// The bytes of the database file and of its write-ahead log, if any.
std::string databaseBytes(const std::filesystem::path& file);

}  // namespace test
