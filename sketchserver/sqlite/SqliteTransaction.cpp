#include "sketchserver/sqlite/SqliteTransaction.h"

#include <exception>

namespace sketchserver {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    connection_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const std::exception&) {
        // SQLite has already rolled back when the failure that got here ended
        // the transaction itself.
    }
}

void SqliteTransaction::commit() {
    connection_.execute("COMMIT");
    open_ = false;
}

}  // namespace sketchserver
