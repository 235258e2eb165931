#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include <httplib.h>

#include "sketchserver/SketchService.h"

namespace sketchserver {

// The HTTP face of the service: the four form-POST endpoints with JSON
// replies, served by httplib's thread pool. Every reply carries "result";
// a failure also an "error" text. One line per request goes to standard
// error: method, path and status, never a body.
class SketchServer {
public:
    explicit SketchServer(SketchService& service);

    // Binds the listening socket: `port` 0 picks a free one. Answers the
    // port, or -1 when the address cannot be had.
    int bind(const std::string& host, int port);
    // Serves until stop(); calls `whenAccepting` once the accept loop runs.
    // False when the loop could not run.
    bool run(const std::function<void()>& whenAccepting);
    // From any thread, at any time: run() returns once the requests under
    // way are answered.
    void stop();

private:
    using Endpoint = nlohmann::ordered_json (SketchService::*)(const FormFields&);

    void route(const std::string& path, Endpoint endpoint);
    void serve(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader,
               Endpoint endpoint);

    SketchService& service_;
    httplib::Server http_;
    std::set<std::string> paths_;
    // The socket httplib made last: once bound, the listening one.
    socket_t socket_ = INVALID_SOCKET;
    std::function<void()> whenAccepting_;
    // Until the accept loop runs, httplib's stop() would do nothing; a stop
    // waits for the loop to start (or for run() to end).
    std::mutex mutex_;
    std::condition_variable changed_;
    bool accepting_ = false;
    bool finished_ = false;
};

}  // namespace sketchserver
