/*
 * Lends connections from an idle list guarded by mutex_ and takes them back in the lease's
 * destructor, so the pool must outlive its leases.
 */
#include "sketchserver/postgres/PgConnectionPool.h"

namespace sketchserver {

PgConnectionPool::Lease::Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection)
    : pool_(pool), connection_(std::move(connection)) {}

PgConnectionPool::Lease::~Lease() {
    // Not put back, so the lease's own unique_ptr closes it.
    if (connection_->isBroken()) return;
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_.push_back(std::move(connection_));
}

PgConnectionPool::PgConnectionPool(std::string uri) : uri_(std::move(uri)) {}

PgConnectionPool::Lease PgConnectionPool::acquire() {
    {
        std::lock_guard lock(mutex_);
        while (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            // One the database closed while it lay idle (a restart) is of no use.
            if (!connection->isBroken()) return Lease(*this, std::move(connection));
        }
    }
    // Connecting happens after the lock is released, so a slow database does not hold up threads
    // returning or taking idle connections.
    return Lease(*this, std::make_unique<PgConnection>(uri_));
}

}  // namespace sketchserver
