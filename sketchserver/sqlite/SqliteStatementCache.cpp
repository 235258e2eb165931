#include "sketchserver/sqlite/SqliteStatementCache.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string_view>

namespace sketchserver {

namespace {

// Above the store's distinct statements, so that they all stay; a bound for
// statements made of varying text.
constexpr std::size_t kMaxKept = 64;

}  // namespace

SqliteStatementCache::SqliteStatementCache(sqlite3* database) : database_(database) {}

SqliteStatementCache::~SqliteStatementCache() { clear(); }

sqlite3_stmt* SqliteStatementCache::take(const char* sql) {
    const auto found = kept_.find(std::string_view(sql));
    if (found != kept_.end() && !found->second.inUse) {
        found->second.inUse = true;
        return found->second.statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw std::runtime_error(sqlite3_errmsg(database_));
    }
    // Kept under SQLite's copy of the text, by which giveBack finds it.
    if (found == kept_.end() && kept_.size() < kMaxKept) kept_.emplace(sqlite3_sql(statement), Kept{statement, true});
    return statement;
}

void SqliteStatementCache::giveBack(sqlite3_stmt* statement) {
    const auto found = kept_.find(std::string_view(sqlite3_sql(statement)));
    if (found == kept_.end() || found->second.statement != statement) {
        sqlite3_finalize(statement);
        return;
    }
    // Its result code is that of the last step, already reported there.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    found->second.inUse = false;
}

void SqliteStatementCache::clear() {
    for (auto& [sql, kept] : kept_) sqlite3_finalize(kept.statement);
    kept_.clear();
}

}  // namespace sketchserver
