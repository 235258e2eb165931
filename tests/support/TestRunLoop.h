#pragma once

#include <chrono>
#include <functional>

namespace test {

// Plays the interface thread's run loop in tests: runs main-queue closures
// while waiting, so nothing is ever waited for with a guessed sleep.
class TestRunLoop {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(30);

    // Drains the main queue until done() holds; false if the timeout passed first.
    static bool runUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = kDefaultTimeout);

    // Waits until the background worker is idle and every completion it
    // posted has run; false if the timeout passed first.
    static bool runUntilIdle(std::chrono::milliseconds timeout = kDefaultTimeout);
};

}  // namespace test
