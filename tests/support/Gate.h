#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace test {

// A one-shot gate that work on the worker can wait at, so a test decides
// when the worker goes on.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    // Returns whether the gate opened before the timeout.
    bool wait(std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

}  // namespace test
