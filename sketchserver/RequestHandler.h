#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sketchserver/ServiceReply.h"

namespace sketchserver {

// A request read in full, as the connection hands it on.
struct IncomingRequest {
    std::string path;
    std::string body;
    std::optional<std::string> sessionToken;
    std::string clientAddress;
};

// What a connection asks of the server it belongs to. Called on the
// connections' thread.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;

    // The answer for a request that is turned down by its method and path
    // alone (before its body is read): an unknown path, or not a POST.
    virtual std::optional<ServiceReply> routeRefusal(std::string_view method, std::string_view path) = 0;
    // Answers the request away from the connections' thread; `done` is then
    // called back on it.
    virtual void handle(IncomingRequest request, std::function<void(ServiceReply)> done) = 0;
};

}  // namespace sketchserver
