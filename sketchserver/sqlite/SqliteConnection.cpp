#include "sketchserver/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace sketchserver {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

sqlite3* openFile(const std::filesystem::path& file) {
    sqlite3* database = nullptr;
    // No SQLITE_OPEN_CREATE: the file is made beforehand, with its mode.
    const int code = sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        sqlite3_close(database);
        throw std::runtime_error(message);
    }
    return database;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file)
    : database_(openFile(file)), statements_(database_) {
    sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
    try {
        execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
    } catch (...) {
        sqlite3_close(database_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    // A statement left unfinalized would keep the connection open.
    statements_.clear();
    sqlite3_close(database_);
}

void SqliteConnection::execute(const char* sql) {
    // One statement (BEGIN, COMMIT, a savepoint's, which come with every
    // write) from the cache; a script of several as it is.
    if (std::strchr(sql, ';') == nullptr) {
        auto statement = prepare(sql);
        while (statement.step()) {
        }
        return;
    }
    char* error = nullptr;
    if (sqlite3_exec(database_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database_);
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

SqliteStatement SqliteConnection::prepare(const char* sql) { return SqliteStatement(database_, statements_, sql); }

}  // namespace sketchserver
