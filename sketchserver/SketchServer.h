#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include "sketchserver/Allowance.h"
#include "sketchserver/FairQueue.h"
#include "sketchserver/RequestHandler.h"
#include "sketchserver/ServiceRequest.h"

namespace sketchserver {

class HttpConnection;

// The HTTP face of the service: the form-POST endpoints with JSON replies.
// A few I/O threads (the one that calls run among them) read and write the
// connections, waiting on none, so a slow client holds no thread; each
// connection's steps run one at a time on a strand of its own. The
// endpoints run on worker threads, logins on a pool of their own, so that
// password hashing never delays the other requests. One line per request
// goes to standard error: method, path and status, never a body.
class SketchServer : public RequestHandler {
public:
    struct Settings {
        // See HttpConnection: the deadline for each of header, body, reply.
        std::chrono::seconds requestTimeout{10};
        // Connections open at once, in all and from one client address;
        // one more is closed as soon as it is accepted.
        std::size_t connections = 1000;
        std::size_t connectionsPerAddress = 256;
    };

    // A path and what answers it. Logins work out a password hash: they run on
    // a pool of their own.
    struct Endpoint {
        std::string path;
        std::function<ServiceReply(const ServiceRequest&)> answer;
        bool hashesPasswords = false;
    };

    SketchServer(const std::vector<Endpoint>& endpoints, Settings settings);

    // The threads that answer requests, each with a database connection of
    // its own when it needs one.
    static std::size_t workerThreads();

    // Binds the listening socket: `port` 0 picks a free one. Answers the
    // port, or -1 when the address cannot be had.
    int bind(const std::string& host, int port);
    // Serves until stop(); calls `whenAccepting` once it accepts.
    void run(const std::function<void()>& whenAccepting);
    // From any thread, at any time: run() returns once the requests under
    // way are answered.
    void stop();

    std::optional<ServiceReply> routeRefusal(std::string_view method, std::string_view path) override;
    bool takeBodyRoom(const std::string& address, std::size_t bytes) override;
    void giveBodyRoom(const std::string& address, std::size_t bytes) override;
    void handle(IncomingRequest request, std::function<void(ServiceReply)> done) override;

private:
    struct Route {
        std::function<ServiceReply(const ServiceRequest&)> answer;
        bool hashesPasswords;
    };

    void accept();
    // Counts the connection in, unless that would pass a bound (it is closed
    // then), and starts it on its strand.
    void open(boost::asio::ip::tcp::socket socket, const std::string& address);
    bool stopping();
    void stopOnThisThread();
    void forget(std::uint64_t connection, const std::string& address);
    static ServiceReply answer(const Route& route, const IncomingRequest& request);

    const Settings settings_;
    // Logins take turns by client address, so that an address sending many
    // cannot keep another's waiting behind them all.
    FairQueue logins_;
    boost::asio::thread_pool requests_;
    std::map<std::string, Route, std::less<>> routes_;
    // Declared before the I/O context, which destroys the connections it
    // still holds before these go. The connections' threads share what
    // follows, under the mutex.
    std::mutex mutex_;
    Allowance connections_;
    // The bytes of request bodies held at once, from their headers until
    // their requests are answered.
    Allowance bodyBytes_;
    std::map<std::uint64_t, std::weak_ptr<HttpConnection>> open_;
    std::uint64_t lastConnection_ = 0;
    bool stopping_ = false;

    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keepRunning_;
    // Accepting and stopping take turns on this strand.
    boost::asio::strand<boost::asio::io_context::executor_type> acceptTurns_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptPause_;
};

}  // namespace sketchserver
