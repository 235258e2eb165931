#pragma once

#include <filesystem>

#include "sketchserver/sqlite/SqliteStatement.h"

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

    // Runs fixed SQL (no values from outside: those go through prepare).
    void execute(const char* sql);
    SqliteStatement prepare(const char* sql);

private:
    sqlite3* database_ = nullptr;
};

}  // namespace sketchserver
