#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace sketchserver {

// A request the server turns down: the HTTP status to answer with and the
// short text that goes into the reply's "error"; for a 429, the seconds the
// client should wait (the Retry-After header).
class RequestFailure : public std::runtime_error {
public:
    RequestFailure(int status, const std::string& error, std::optional<long> retryAfterSeconds = std::nullopt)
        : std::runtime_error(error), status(status), retryAfterSeconds(retryAfterSeconds) {}

    const int status;
    const std::optional<long> retryAfterSeconds;
};

}  // namespace sketchserver
