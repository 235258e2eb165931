/*
 * Lends connections out through leases: acquire moves an idle one into a Lease, whose destructor
 * moves it back. A lease refers to its pool, so the pool must outlive it.
 */
#include "sketchserver/ConnectionPool.h"

namespace sketchserver {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
}

ConnectionPool::ConnectionPool(std::filesystem::path file) : file_(std::move(file)) {}

ConnectionPool::Lease ConnectionPool::acquire() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opened after the lock is released, so other threads need not wait.
    return Lease(*this, std::make_unique<SqliteConnection>(file_));
}

}  // namespace sketchserver
