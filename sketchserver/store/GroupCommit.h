#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

// Writes that arrive together share one transaction and so one sync to
// disk. A write that finds no batch waiting opens one; the batch begins as
// soon as a committing thread is free, at once when one is idle, and the
// writes that come while it waits join it until it begins or is full: those
// that come later wait in the next. So a store with one committing thread
// commits, each time a batch ends, all that came meanwhile, and a write
// alone is never kept waiting for others. (A batch that stopped taking
// writes after a time would not begin sooner for it, and behind a slow
// sync every write would end up in a batch of its own.) The committing
// threads are this class's own (maxRunning of them): each runs a batch in
// one transaction, each write under a SAVEPOINT of its own, commits once,
// then lets the batch's writers go and takes the next batch at once. Every
// writer returns only after that commit: a write that threw inside the
// batch is rolled back to its savepoint and throws to its own writer alone;
// a batch whose transaction fails (its commit included) throws that failure
// to each writer whose write had succeeded. Unshared, each write is a
// transaction of its own, run on its writer's thread, and there are no
// committing threads.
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
        // Whether writes share transactions.
        bool shared = false;
        std::size_t maxWrites = 64;
        // Batches in their transactions at once: 1 where writes are serial
        // anyway (SQLite), more where the database commits side by side.
        std::size_t maxRunning = 1;
    };

    GroupCommit(Settings settings, Transaction transaction, EndsBatch endsBatch)
        : settings_(settings), transaction_(std::move(transaction)), endsBatch_(std::move(endsBatch)) {
        if (!settings_.shared) return;
        for (std::size_t i = 0; i < settings_.maxRunning; ++i) committers_.emplace_back([this] { commitBatches(); });
    }
    // Commits the batches that have not begun, then ends the committing
    // threads; no write may come after.
    ~GroupCommit() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        batchWaiting_.notify_all();
        for (auto &committer : committers_) committer.join();
    }
    GroupCommit(const GroupCommit &) = delete;
    GroupCommit &operator=(const GroupCommit &) = delete;

    // Runs `write` in a transaction, with the others of its batch; returns
    // once that transaction is committed, or throws what the write threw,
    // or why its batch failed.
    void run(const Write &write) {
        if (!settings_.shared) {
            transaction_([&](Connection &connection) { write(connection); });
            return;
        }
        Pending pending{&write, nullptr};
        std::shared_ptr<Batch> batch;
        std::unique_lock lock(mutex_);
        if (!waiting_.empty() && waiting_.back()->writes.size() < settings_.maxWrites) {
            batch = waiting_.back();
            batch->writes.push_back(&pending);
            lock.unlock();
        } else {
            batch = std::make_shared<Batch>();
            batch->writes.push_back(&pending);
            waiting_.push_back(batch);
            lock.unlock();
            batchWaiting_.notify_one();
        }
        batch->committed.wait();
        if (pending.failure) std::rethrow_exception(pending.failure);
    }

    // The writes whose batches have not begun yet.
    std::size_t waitingWrites() {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto &batch : waiting_) count += batch->writes.size();
        return count;
    }

private:
    struct Pending {
        const Write *write;
        std::exception_ptr failure;
    };

    // Shared by its writers and the thread that commits it.
    struct Batch {
        std::vector<Pending *> writes;
        // Counted down once its transaction has ended: its writers all wake
        // at once, with one call.
        std::latch committed{1};
    };

    // A committing thread: takes the oldest batch that has not begun, as
    // soon as there is one, runs it and lets its writers go; so one batch
    // follows another without a thread to wake in between.
    void commitBatches() {
        std::unique_lock lock(mutex_);
        while (true) {
            batchWaiting_.wait(lock, [&] { return closing_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            // Off the queue, it takes no more writes.
            const std::shared_ptr<Batch> batch = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            runBatch(batch->writes);
            batch->committed.count_down();
            lock.lock();
        }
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
    // Where the committing threads wait for a batch.
    std::condition_variable batchWaiting_;
    // The batches that have not begun, oldest first; only the last may
    // still take writes.
    std::deque<std::shared_ptr<Batch>> waiting_;
    bool closing_ = false;
    // maxRunning of them, when writes are shared.
    std::vector<std::thread> committers_;
};

}  // namespace sketchserver
