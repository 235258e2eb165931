#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <vector>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Writes that arrive together share one transaction and so one sync to
// disk. A write that finds no batch waiting opens one; the batch begins as
// soon as there is a place to run it, at once when none is taken, and the
// writes that come while it waits join it, for up to the window after its
// first write or until it is full: those that come later wait in the next.
// So a store that runs one batch at a time commits, each time one ends,
// what came meanwhile, and a write alone is never kept waiting for others.
// A batch runs in one transaction on its first writer's thread, each write
// under a SAVEPOINT of its own, and commits once. Every writer returns only
// after that commit: a write that threw inside the batch is rolled back to
// its savepoint and throws to its own writer alone; a batch whose
// transaction fails (its commit included) throws that failure to each
// writer whose write had succeeded. With a window of zero each write is a
// transaction of its own, run on its writer's thread.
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

    // Runs `write` in a transaction, with the others of its batch; returns
    // once that transaction is committed, or throws what the write threw,
    // or why its batch failed.
    void run(const Write &write) {
        if (settings_.window.count() == 0) {
            transaction_([&](Connection &connection) { write(connection); });
            return;
        }
        Pending pending{&write};
        std::unique_lock lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (!waiting_.empty() && takesMore(*waiting_.back(), now)) {
            waiting_.back()->writes.push_back(&pending);
            lock.unlock();
            pending.committed.acquire();
        } else {
            Batch batch{{&pending}, now + settings_.window};
            waiting_.push_back(&batch);
            lead(lock, batch);
        }
        if (pending.failure) std::rethrow_exception(pending.failure);
    }

    // The writes whose batches have not begun yet.
    std::size_t waitingWrites() {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const Batch *batch : waiting_) count += batch->writes.size();
        return count;
    }

private:
    struct Pending {
        const Write *write;
        std::exception_ptr failure;
        // Released by the batch's first writer once its transaction ended.
        std::binary_semaphore committed{0};
    };

    struct Batch {
        std::vector<Pending *> writes;
        // No write joins it from then on.
        std::chrono::steady_clock::time_point closes;
    };

    bool takesMore(const Batch &batch, std::chrono::steady_clock::time_point now) const {
        return batch.writes.size() < settings_.maxWrites && now < batch.closes;
    }

    // This writer opened the batch: once the batches before it have begun
    // and a place to run is free, it runs it for all.
    void lead(std::unique_lock<std::mutex> &lock, Batch &batch) {
        turn_.wait(lock, [&] { return waiting_.front() == &batch && running_ < settings_.maxRunning; });
        // Off the queue, it takes no more writes.
        waiting_.pop_front();
        ++running_;
        // Where batches run side by side, the next may begin beside this one.
        const bool nextMayBegin = !waiting_.empty() && running_ < settings_.maxRunning;
        lock.unlock();
        if (nextMayBegin) turn_.notify_all();
        runBatch(batch.writes);
        lock.lock();
        --running_;
        lock.unlock();
        // The next batch's writer first: it may be waiting for this place.
        turn_.notify_all();
        for (Pending *each : batch.writes)
            if (each != batch.writes.front()) each->committed.release();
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
    // Where the first writers of waiting batches wait for their turn.
    std::condition_variable turn_;
    // The batches that have not begun, oldest first; only the last may
    // still take writes.
    std::deque<Batch *> waiting_;
    std::size_t running_ = 0;
};

}  // namespace sketchserver
