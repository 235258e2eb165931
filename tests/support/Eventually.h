#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace test {

// Checks `done` again and again, 20 ms apart, until it holds or `seconds`
// have passed; whether it held. For what another process does in real time.
inline bool eventually(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace test
