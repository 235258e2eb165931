#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ui {

// The queue served by the interface thread. Closures may be posted from any
// thread; the run loop runs them on the interface thread, in the order posted.
class MainQueue {
public:
    static MainQueue& shared();

    // Thread-safe. Wakes a run loop that waits for work.
    void post(std::function<void()> closure);
    // Called on the posting thread after each post, for a loop that waits on
    // something else (the window backend's event queue). Set it before other
    // threads post.
    void setWakeHandler(std::function<void()> wake);

    // Interface thread: runs the closures that were queued when the call began
    // (closures they post run on the next call). Returns how many ran.
    int drain();

    bool empty() const;
    // Blocks the calling thread until something is posted or the deadline passes.
    void waitForWork(std::chrono::steady_clock::time_point deadline);

    // The interface thread is the thread that first made the shared queue (the
    // program's main thread).
    bool isInterfaceThread() const { return std::this_thread::get_id() == interfaceThread_; }

private:
    MainQueue();
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> closures_;
    std::function<void()> wake_;
    std::thread::id interfaceThread_;
};

}  // namespace ui
