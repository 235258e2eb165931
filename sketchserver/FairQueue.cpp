/*
 * Runs tasks on a fixed set of threads, taking the keys in rotation so that one busy key cannot
 * hold up the others. A key stands in turns_ once while it has tasks waiting: pushing a1, a2, b1
 * before a thread is free starts them as a1, b1, a2.
 */
#include "sketchserver/FairQueue.h"

namespace sketchserver {

FairQueue::FairQueue(std::size_t threads, std::size_t waitingPerKey) : waitingPerKey_(waitingPerKey) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

FairQueue::~FairQueue() { join(); }

bool FairQueue::push(const std::string& key, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        auto& tasks = waiting_[key];
        if (tasks.size() >= waitingPerKey_) return false;
        if (tasks.empty()) turns_.push_back(key);
        tasks.push_back(std::move(task));
    }
    ready_.notify_one();
    return true;
}

void FairQueue::join() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

void FairQueue::work() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !turns_.empty() || closing_; });
            // Checked before closing_ matters, so tasks still queued at join() are run before the
            // threads end.
            if (turns_.empty()) return;
            const std::string key = std::move(turns_.front());
            turns_.pop_front();
            auto found = waiting_.find(key);
            task = std::move(found->second.front());
            found->second.pop_front();
            if (found->second.empty())
                waiting_.erase(found);
            else
                turns_.push_back(key);
        }
        // Run outside the lock, so other threads can push and take tasks meanwhile.
        task();
    }
}

}  // namespace sketchserver
