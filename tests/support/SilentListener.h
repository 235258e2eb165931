#pragma once

#include <string>

namespace test {

// A TCP port on 127.0.0.1 that accepts connections into its backlog and never
// answers, so a test can tell whether a client tried to reach it.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // "SCHEME://127.0.0.1:PORT"
    std::string address(const std::string& scheme) const;
    // Whether a connection is waiting to be accepted.
    bool wasConnected() const;

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace test
