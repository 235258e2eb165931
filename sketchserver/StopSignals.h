#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace sketchserver {

// SIGTERM and SIGINT, taken by a thread of their own rather than breaking
// into whatever runs. Make this before any other thread starts: threads
// started later inherit the signals blocked.
class StopSignals {
public:
    StopSignals();
    // Ends the waiting thread if no signal came.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Starts waiting: `stop` runs, on the waiting thread, when the first of
    // them arrives (at once if one came already). Call once.
    void onSignal(std::function<void()> stop);
    // Whether one of them came and waits to be taken (before onSignal).
    bool pending() const;

private:
    sigset_t signals_{};
    std::atomic<bool> closing_{false};
    std::thread waiter_;
};

}  // namespace sketchserver
