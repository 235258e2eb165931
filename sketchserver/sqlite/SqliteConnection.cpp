#include "sketchserver/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace sketchserver {

namespace {
constexpr int kBusyTimeoutMilliseconds = 5000;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    // No SQLITE_OPEN_CREATE: the file is made beforehand, with its mode.
    const int code = sqlite3_open_v2(file.c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = database_ ? sqlite3_errmsg(database_) : sqlite3_errstr(code);
        sqlite3_close(database_);
        throw std::runtime_error(message);
    }
    sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
    try {
        execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
    } catch (...) {
        sqlite3_close(database_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(database_); }

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database_);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

SqliteStatement SqliteConnection::prepare(const char* sql) { return SqliteStatement(database_, sql); }

}  // namespace sketchserver
