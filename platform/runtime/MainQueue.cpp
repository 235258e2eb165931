/*
 * Collects closures under a mutex and runs them in posting order on the thread that calls drain().
 * post() also wakes a waitForWork() caller and calls the wake handler, if one is set.
 */
#include "platform/runtime/MainQueue.h"

namespace ui {

MainQueue& MainQueue::shared() {
    // Never destroyed: the worker may still post while the process exits.
    static MainQueue* const queue = new MainQueue;
    return *queue;
}

// Records the constructing thread, so the first shared() call belongs on the interface thread.
MainQueue::MainQueue() : interfaceThread_(std::this_thread::get_id()) {}

void MainQueue::post(std::function<void()> closure) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        closures_.push_back(std::move(closure));
        wake = wake_;
    }
    posted_.notify_all();
    // Called without the lock, so the handler may use the queue itself.
    if (wake) wake();
}

void MainQueue::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

int MainQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets closures post without deadlock; what they post waits for the
        // next drain.
        batch.swap(closures_);
    }
    int ran = 0;
    for (auto& closure : batch) {
        if (closure) closure();
        ++ran;
    }
    return ran;
}

bool MainQueue::empty() const {
    std::lock_guard lock(mutex_);
    return closures_.empty();
}

void MainQueue::waitForWork(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    posted_.wait_until(lock, deadline, [this] { return !closures_.empty(); });
}

}  // namespace ui
