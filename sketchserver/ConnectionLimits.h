#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace sketchserver {

// Counts the open connections, in all and by client address, against their
// bounds. Used from one thread.
class ConnectionLimits {
public:
    ConnectionLimits(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // Counts a new connection in, unless that would pass a bound.
    bool admit(const std::string& address);
    // A connection admitted before has closed.
    void release(const std::string& address);

    std::size_t open() const { return open_; }

private:
    const std::size_t total_;
    const std::size_t perAddress_;
    std::size_t open_ = 0;
    std::map<std::string, std::size_t, std::less<>> byAddress_;
};

}  // namespace sketchserver
