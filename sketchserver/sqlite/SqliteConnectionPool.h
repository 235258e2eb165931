#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "sketchserver/sqlite/SqliteConnection.h"

namespace sketchserver {

// Connections to one database file, each lent to one thread at a time. A
// connection is opened when no idle one is left, so there are as many as
// threads have used at once; all close when the pool goes.
class SqliteConnectionPool {
public:
    // A connection lent out; it returns to the pool when this goes.
    class Lease {
    public:
        Lease(SqliteConnectionPool& pool, std::unique_ptr<SqliteConnection> connection);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        SqliteConnection& operator*() const { return *connection_; }
        SqliteConnection* operator->() const { return connection_.get(); }

    private:
        SqliteConnectionPool& pool_;
        std::unique_ptr<SqliteConnection> connection_;
    };

    explicit SqliteConnectionPool(std::filesystem::path file);

    // Throws std::runtime_error when a new connection cannot be opened.
    Lease acquire();

private:
    const std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

}  // namespace sketchserver
