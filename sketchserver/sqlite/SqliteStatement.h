#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sketchserver {

class SqliteStatementCache;

// One use of a prepared SQL statement, taken from its connection's cache and
// given back (reset, its bindings cleared) when this goes; values go in
// through bindings only. Errors throw std::runtime_error with SQLite's
// message.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, SqliteStatementCache& cache, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    SqliteStatement& bindInteger(int index, std::int64_t value);
    SqliteStatement& bindReal(int index, double value);
    SqliteStatement& bindText(int index, std::string_view text);

    // Runs to the next row: true when a row is there to read.
    bool step();
    // For a statement that answers one row: runs it to its end and answers
    // that row's first column.
    std::int64_t singleInteger();

    // Columns of the current row, counted from 0.
    std::int64_t integer(int column) const;
    // Nothing for NULL.
    std::optional<std::int64_t> optionalInteger(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    // The column's size in bytes as text, without reading it out.
    std::size_t textSize(int column) const;

private:
    void check(int code) const;

    sqlite3* database_;
    SqliteStatementCache& cache_;
    sqlite3_stmt* statement_;
};

}  // namespace sketchserver
