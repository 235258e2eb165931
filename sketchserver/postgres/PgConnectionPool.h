#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sketchserver/postgres/PgConnection.h"

namespace sketchserver {

// Connections to one PostgreSQL database, each lent to one thread at a time.
// A connection is made when no idle one is left, so there are as many as
// threads have used at once. One that broke while lent is dropped when it
// comes back, so after the database returns the next lease connects anew.
class PgConnectionPool {
public:
    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        PgConnection& operator*() const { return *connection_; }
        PgConnection* operator->() const { return connection_.get(); }

    private:
        PgConnectionPool& pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    explicit PgConnectionPool(std::string uri);

    // Throws StoreUnavailable when a new connection cannot be made.
    Lease acquire();

private:
    const std::string uri_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

}  // namespace sketchserver
