#pragma once

#include "sketchserver/sqlite/SqliteConnection.h"

namespace sketchserver {

// A write transaction: BEGIN IMMEDIATE takes the write lock at the start, so
// a transaction never fails halfway for want of it. Rolled back unless
// committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace sketchserver
