#include "platform/runtime/BackgroundActivity.h"

namespace ui {

BackgroundActivity& BackgroundActivity::shared() {
    // Never destroyed: the detached worker may still be inside end() while
    // the process exits.
    static BackgroundActivity* const activity = new BackgroundActivity;
    return *activity;
}

void BackgroundActivity::begin() {
    std::lock_guard lock(mutex_);
    ++pending_;
}

void BackgroundActivity::end() {
    {
        std::lock_guard lock(mutex_);
        --pending_;
    }
    changed_.notify_all();
}

bool BackgroundActivity::idle() const {
    std::lock_guard lock(mutex_);
    return pending_ == 0;
}

bool BackgroundActivity::waitUntilIdle(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return pending_ == 0; });
}

}  // namespace ui
