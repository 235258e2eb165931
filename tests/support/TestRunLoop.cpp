#include "support/TestRunLoop.h"

#include "platform/runtime/BackgroundActivity.h"
#include "platform/runtime/MainQueue.h"

namespace test {

bool TestRunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ui::MainQueue& queue = ui::MainQueue::shared();
    for (;;) {
        queue.drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        queue.waitForWork(deadline);
    }
}

bool TestRunLoop::runUntilIdle(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ui::MainQueue& queue = ui::MainQueue::shared();
    for (;;) {
        if (!ui::BackgroundActivity::shared().waitUntilIdle(deadline)) return false;
        // Completions may queue more background work; idle only counts once
        // they have all run and nothing new was queued.
        queue.drain();
        if (queue.empty() && ui::BackgroundActivity::shared().idle()) return true;
    }
}

}  // namespace test
