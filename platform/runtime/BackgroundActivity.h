#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ui {

// Counts background work items that were queued but whose completion has not
// yet been handed to the main queue, so the headless runner can wait until the
// worker is idle instead of sleeping. The worker calls begin() when an item is
// queued and end() after it posted the item's completion.
class BackgroundActivity {
public:
    static BackgroundActivity& shared();

    void begin();
    void end();
    bool idle() const;
    // Blocks until idle or the deadline passes; returns whether it is idle.
    bool waitUntilIdle(std::chrono::steady_clock::time_point deadline) const;

private:
    BackgroundActivity() = default;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    long pending_ = 0;
};

}  // namespace ui
