/*
 * Wraps one use of a prepared statement: it is taken from the cache, bound, stepped, read and
 * given back. Values are bound before the first step, and columns are read only while step() has
 * just answered true. SQLite's result codes become exceptions in check().
 */
#include "sketchserver/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

#include "sketchserver/sqlite/SqliteStatementCache.h"

namespace sketchserver {

// If take throws, the destructor does not run, so nothing is given back.
SqliteStatement::SqliteStatement(sqlite3* database, SqliteStatementCache& cache, const char* sql)
    : database_(database), cache_(cache), statement_(cache.take(sql)) {}

SqliteStatement::~SqliteStatement() { cache_.giveBack(statement_); }

SqliteStatement& SqliteStatement::bindInteger(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bindReal(int index, double value) {
    check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before step().
    check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    check(code);
    return false;
}

std::int64_t SqliteStatement::singleInteger() {
    if (!step()) throw std::runtime_error("no row where one was expected");
    const std::int64_t value = integer(0);
    // Steps on to the end so that the statement completes and a late error still throws; the value
    // was read before, since stepping replaces the row.
    while (step()) {
    }
    return value;
}

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
    // Needed because integer() reads NULL as 0.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return integer(column);
}

double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::text(int column) const {
    // The pointer is null for NULL or empty values, whose size is 0. Using the size keeps embedded
    // zero bytes.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::size_t SqliteStatement::textSize(int column) const {
    return static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
}

void SqliteStatement::check(int code) const {
    if (code != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(database_));
}

}  // namespace sketchserver
