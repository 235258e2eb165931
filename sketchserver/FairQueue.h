#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sketchserver {

// Runs tasks on a few threads, taking turns between their keys (client
// addresses): each key's tasks run in the order queued, and the keys with
// tasks waiting take one turn each in a round, so many tasks of one key do
// not keep another key's waiting behind them all. Thread-safe.
class FairQueue {
public:
    FairQueue(std::size_t threads, std::size_t waitingPerKey);
    // Runs what is queued, then ends the threads.
    ~FairQueue();
    FairQueue(const FairQueue&) = delete;
    FairQueue& operator=(const FairQueue&) = delete;

    // Queues the task under `key`; false, and the task dropped, when that key
    // has waitingPerKey tasks waiting already.
    bool push(const std::string& key, std::function<void()> task);
    // Runs what is queued, then ends the threads; nothing may be pushed after.
    void join();

private:
    void work();

    const std::size_t waitingPerKey_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::map<std::string, std::deque<std::function<void()>>> waiting_;
    // The keys with tasks waiting, in the order of their next turns.
    std::deque<std::string> turns_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace sketchserver
