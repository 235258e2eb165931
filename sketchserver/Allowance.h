#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace sketchserver {

// An amount shared by the clients, counted in all and by client address
// against its bounds: the connections open, or the bytes of request bodies
// held. Not thread-safe: the server uses it under its mutex.
class Allowance {
public:
    Allowance(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // Counts `amount` in for the address, unless that would pass a bound.
    bool take(const std::string& address, std::size_t amount);
    // An amount taken before is free again.
    void give(const std::string& address, std::size_t amount);

private:
    const std::size_t total_;
    const std::size_t perAddress_;
    std::size_t taken_ = 0;
    std::map<std::string, std::size_t, std::less<>> byAddress_;
};

}  // namespace sketchserver
