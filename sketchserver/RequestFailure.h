#pragma once

#include <stdexcept>
#include <string>

namespace sketchserver {

// A request the server turns down: the HTTP status to answer with and the
// short text that goes into the reply's "error".
class RequestFailure : public std::runtime_error {
public:
    RequestFailure(int status, const std::string& error) : std::runtime_error(error), status(status) {}

    const int status;
};

}  // namespace sketchserver
