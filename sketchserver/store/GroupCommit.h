#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Writes that arrive together share one transaction and so one sync to
// disk. The first writer to come opens a batch and waits up to the window
// for others (or until the batch is full); then it runs the batch in one
// transaction, each write under a SAVEPOINT of its own, and commits once.
// Every writer returns only after that commit: a write that threw inside
// the batch is rolled back to its savepoint and throws to its own writer
// alone; a batch whose transaction fails (its commit included) throws that
// failure to each writer whose write had succeeded. With a window of zero
// each write is a transaction of its own, run on its writer's thread.
//
// `Connection` is the store's: it must have `execute(const char*)`, and
// SAVEPOINT, RELEASE and ROLLBACK TO must be its SQL (SQLite and PostgreSQL
// share them). Thread-safe.
template <typename Connection>
class GroupCommit {
public:
    using Write = std::function<void(Connection &)>;
    // Runs `body` in one transaction on a connection and commits it; throws
    // when the transaction or its commit fails. It may run `body` again
    // (the database asked for it): each write's outcome is then the last.
    using Transaction = std::function<void(const std::function<void(Connection &)> &body)>;
    // Whether a failure thrown by one write ends its whole batch (the
    // connection broke, the database asked for the transaction again).
    using EndsBatch = std::function<bool(const std::exception_ptr &)>;

    struct Settings {
        std::chrono::microseconds window{0};
        std::size_t maxWrites = 64;
        // Batches in their transactions at once: 1 where writes are serial
        // anyway (SQLite), more where the database commits side by side.
        std::size_t maxRunning = 1;
    };

    GroupCommit(Settings settings, Transaction transaction, EndsBatch endsBatch)
        : settings_(settings), transaction_(std::move(transaction)), endsBatch_(std::move(endsBatch)) {}

    // Runs `write` in a transaction, with others when they come within the
    // window; returns once that transaction is committed, or throws what the
    // write threw, or why its batch failed.
    void run(const Write &write) {
        if (settings_.window.count() == 0) {
            transaction_([&](Connection &connection) { write(connection); });
            return;
        }
        Pending pending{&write, nullptr, false};
        std::unique_lock lock(mutex_);
        batch_.push_back(&pending);
        if (batch_.size() >= settings_.maxWrites) changed_.notify_all();
        if (!leaderWaiting_) {
            lead(lock);
        } else {
            changed_.wait(lock, [&] { return pending.done; });
        }
        if (pending.failure) std::rethrow_exception(pending.failure);
    }

private:
    struct Pending {
        const Write *write;
        std::exception_ptr failure;
        bool done = false;
    };

    // This writer opened the batch: it waits for the window (or a full
    // batch) and for a place to run it, then runs it for all.
    void lead(std::unique_lock<std::mutex> &lock) {
        leaderWaiting_ = true;
        const auto closes = std::chrono::steady_clock::now() + settings_.window;
        changed_.wait_until(lock, closes, [&] { return batch_.size() >= settings_.maxWrites; });
        changed_.wait(lock, [&] { return running_ < settings_.maxRunning; });
        std::vector<Pending *> writes;
        writes.swap(batch_);
        // The next writer to come opens the next batch.
        leaderWaiting_ = false;
        ++running_;
        lock.unlock();
        runBatch(writes);
        lock.lock();
        --running_;
        for (Pending *each : writes) each->done = true;
        changed_.notify_all();
    }

    void runBatch(const std::vector<Pending *> &writes) {
        try {
            transaction_([&](Connection &connection) {
                for (Pending *each : writes) {
                    each->failure = nullptr;
                    connection.execute("SAVEPOINT batch_write");
                    try {
                        (*each->write)(connection);
                    } catch (...) {
                        each->failure = std::current_exception();
                        if (endsBatch_(each->failure)) throw;
                        connection.execute("ROLLBACK TO batch_write");
                    }
                    connection.execute("RELEASE batch_write");
                }
            });
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            for (Pending *each : writes)
                if (!each->failure || endsBatch_(each->failure)) each->failure = ownCopy(failure);
        }
    }

    // The batch's failure as an exception of one writer's own, its message
    // copied afresh: the writers catch it on their threads at once, and one
    // object shared among them (its message's count changed by each as it
    // lets go) is a race ThreadSanitizer reports. The store's failures are
    // StoreUnavailable or other std::exceptions, told apart by the server.
    static std::exception_ptr ownCopy(const std::exception_ptr &failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const StoreUnavailable &away) {
            return std::make_exception_ptr(StoreUnavailable(std::string(away.what())));
        } catch (const std::exception &error) {
            return std::make_exception_ptr(std::runtime_error(std::string(error.what())));
        } catch (...) {
            return failure;
        }
    }

    const Settings settings_;
    const Transaction transaction_;
    const EndsBatch endsBatch_;

    std::mutex mutex_;
    std::condition_variable changed_;
    // The writes of the batch being gathered.
    std::vector<Pending *> batch_;
    bool leaderWaiting_ = false;
    std::size_t running_ = 0;
};

}  // namespace sketchserver
