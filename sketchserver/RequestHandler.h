#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/any_io_executor.hpp>

#include "sketchserver/ServiceReply.h"

namespace sketchserver {

// A request read in full, as the connection hands it on.
struct IncomingRequest {
    std::string path;
    std::string body;
    std::optional<std::string> sessionToken;
    std::string clientAddress;
    // Where the reply goes back to: the connection's strand.
    boost::asio::any_io_executor connectionStrand;
};

// What a connection asks of the server it belongs to. Called on the
// connection's strand, from any of the connections' threads.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;

    // The answer for a request that is turned down by its method and path
    // alone (before its body is read): an unknown path, or not a POST.
    virtual std::optional<ServiceReply> routeRefusal(std::string_view method, std::string_view path) = 0;
    // Counts in the body of `bytes` a client's request is about to be read
    // with, unless the bodies held at once would pass their bounds: false
    // then. Each room taken is given back once its request is answered.
    virtual bool takeBodyRoom(const std::string& address, std::size_t bytes) = 0;
    virtual void giveBodyRoom(const std::string& address, std::size_t bytes) = 0;
    // Answers the request away from the connections' threads; `done` is
    // then called back on the request's connectionStrand.
    virtual void handle(IncomingRequest request, std::function<void(ServiceReply)> done) = 0;
};

}  // namespace sketchserver
