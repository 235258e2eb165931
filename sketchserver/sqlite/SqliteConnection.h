#pragma once

#include <filesystem>

#include "sketchserver/sqlite/SqliteStatement.h"
#include "sketchserver/sqlite/SqliteStatementCache.h"

struct sqlite3;

namespace sketchserver {

// One connection to an existing database file, used by one thread at a time.
// Every connection enforces foreign keys, waits up to five seconds for a lock
// another process holds, and syncs each commit to disk (an acknowledged write
// survives a crash). Errors throw std::runtime_error.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs fixed SQL (no values from outside: those go through prepare), one
    // statement or several separated by semicolons.
    void execute(const char* sql);
    // The statement of `sql`, prepared once on this connection and kept for
    // the next use.
    SqliteStatement prepare(const char* sql);

private:
    sqlite3* database_;
    SqliteStatementCache statements_;
};

}  // namespace sketchserver
