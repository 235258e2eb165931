#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sketchserver {

// The prepared statements of one connection, kept by their SQL text for the
// next use: preparing is much of a small statement's cost, and a batch runs
// the same few statements over and over. A statement given back is reset and
// its bindings cleared, so it holds no read transaction open and carries no
// value over. All are finalized by clear(), which must come before the
// connection closes.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(sqlite3* database);
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // The kept statement of `sql` when it is not in use, else one prepared
    // now (kept when there is room). Throws std::runtime_error with SQLite's
    // message.
    sqlite3_stmt* take(const char* sql);
    // Back from use: reset and kept, or finalized when it is not the one kept.
    void giveBack(sqlite3_stmt* statement);
    void clear();

private:
    struct Kept {
        sqlite3_stmt* statement;
        bool inUse;
    };

    sqlite3* database_;
    std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace sketchserver
