/*
 * Lends SQLite connections from an idle list guarded by mutex_; a lease's destructor gives its
 * connection back, so the pool must outlive every lease.
 */
#include "sketchserver/sqlite/SqliteConnectionPool.h"

namespace sketchserver {

SqliteConnectionPool::Lease::Lease(SqliteConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

SqliteConnectionPool::Lease::~Lease() {
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
}

SqliteConnectionPool::SqliteConnectionPool(std::filesystem::path file) : file_(std::move(file)) {}

SqliteConnectionPool::Lease SqliteConnectionPool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            // The one returned last is lent first.
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opened outside the lock, so other threads can take and return connections meanwhile.
    return Lease(*this, std::make_unique<SqliteConnection>(file_));
}

}  // namespace sketchserver
