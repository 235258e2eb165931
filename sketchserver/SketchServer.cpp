#include "sketchserver/SketchServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include <boost/asio/post.hpp>

#include "sketchserver/HttpConnection.h"
#include "sketchserver/Limits.h"
#include "sketchserver/RequestFailure.h"
#include "sketchserver/store/SketchStore.h"

namespace sketchserver {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Password hashes worked out at once (64 MiB each).
constexpr std::size_t kLoginThreads = 4;
// Logins from one client address that may wait for a hash at once; more are
// answered 503 at once.
constexpr std::size_t kLoginsWaitingPerAddress = 64;
// Request bodies held at once, in all and from one client address: 64 and 16
// bodies of the largest size, or many more small ones.
constexpr std::size_t kBodyBytesHeld = 64 * limits::kBodyBytes;
constexpr std::size_t kBodyBytesHeldPerAddress = 16 * limits::kBodyBytes;
// The threads that read and write the connections: one alone, busy with
// every connection's wake-ups, makes each request wait its turn.
constexpr std::size_t kIoThreads = 4;
// When accepting fails for want of file descriptors, the next try waits this long.
constexpr std::chrono::milliseconds kAcceptPause{100};

ServiceReply busy(const std::string& error) {
    auto reply = ServiceReply::failure(503, error);
    reply.headers.emplace_back("Retry-After", "1");
    return reply;
}

std::size_t requestThreads() { return std::max<std::size_t>(4, std::thread::hardware_concurrency()); }

}  // namespace

SketchServer::SketchServer(const std::vector<Endpoint>& endpoints, Settings settings)
    : settings_(settings),
      logins_(kLoginThreads, kLoginsWaitingPerAddress),
      requests_(requestThreads()),
      connections_(settings.connections, settings.connectionsPerAddress),
      bodyBytes_(kBodyBytesHeld, kBodyBytesHeldPerAddress),
      io_(static_cast<int>(kIoThreads)),
      keepRunning_(asio::make_work_guard(io_)),
      acceptTurns_(asio::make_strand(io_)),
      acceptor_(acceptTurns_),
      acceptPause_(acceptTurns_) {
    for (const auto& endpoint : endpoints)
        routes_.emplace(endpoint.path, Route{endpoint.answer, endpoint.hashesPasswords});
}

std::size_t SketchServer::workerThreads() { return kLoginThreads + requestThreads(); }

int SketchServer::bind(const std::string& host, int port) {
    boost::system::error_code error;
    tcp::resolver resolver(io_);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || found.empty()) return -1;
    const tcp::endpoint endpoint = found.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), error);
    // SO_REUSEADDR only: a port another server holds fails to bind.
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(SOMAXCONN, error);
    if (error) {
        acceptor_.close(error);
        return -1;
    }
    return acceptor_.local_endpoint().port();
}

void SketchServer::run(const std::function<void()>& whenAccepting) {
    accept();
    whenAccepting();
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < kIoThreads; ++i) others.emplace_back([this] { io_.run(); });
    io_.run();
    for (auto& thread : others) thread.join();
    logins_.join();
    requests_.join();
}

void SketchServer::stop() {
    asio::post(acceptTurns_, [this] { stopOnThisThread(); });
}

bool SketchServer::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void SketchServer::stopOnThisThread() {
    std::map<std::uint64_t, std::weak_ptr<HttpConnection>> open;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Copied: a connection that closes at once forgets itself meanwhile.
        open = open_;
        if (open_.empty()) keepRunning_.reset();
    }
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    for (const auto& [id, connection] : open)
        if (const auto live = connection.lock()) live->stop();
}

void SketchServer::accept() {
    // Each connection on a strand of its own.
    acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code error, tcp::socket socket) {
        if (stopping() || error == asio::error::operation_aborted) return;
        if (error == asio::error::connection_aborted) return accept();
        if (error) {
            // Out of file descriptors, most likely: try again shortly.
            acceptPause_.expires_after(kAcceptPause);
            acceptPause_.async_wait([this](boost::system::error_code waited) {
                if (!waited && !stopping()) accept();
            });
            return;
        }
        const auto peer = socket.remote_endpoint(error);
        const std::string address = error ? std::string() : peer.address().to_string();
        if (!error) open(std::move(socket), address);
        accept();
    });
}

void SketchServer::open(tcp::socket socket, const std::string& address) {
    const auto strand = socket.get_executor();
    std::shared_ptr<HttpConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!connections_.take(address, 1)) return;
        const std::uint64_t id = ++lastConnection_;
        connection = std::make_shared<HttpConnection>(std::move(socket), address, *this, settings_.requestTimeout,
                                                      [this, id, address] { forget(id, address); });
        open_.emplace(id, connection);
    }
    asio::post(strand, [connection] { connection->start(); });
}

void SketchServer::forget(std::uint64_t connection, const std::string& address) {
    std::lock_guard lock(mutex_);
    open_.erase(connection);
    connections_.give(address, 1);
    if (stopping_ && open_.empty()) keepRunning_.reset();
}

std::optional<ServiceReply> SketchServer::routeRefusal(std::string_view method, std::string_view path) {
    if (!routes_.count(path)) return ServiceReply::failure(404, "no such endpoint");
    if (method == "POST") return std::nullopt;
    auto refusal = ServiceReply::failure(405, "only POST is served here");
    refusal.headers.emplace_back("Allow", "POST");
    return refusal;
}

bool SketchServer::takeBodyRoom(const std::string& address, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    return bodyBytes_.take(address, bytes);
}

void SketchServer::giveBodyRoom(const std::string& address, std::size_t bytes) {
    std::lock_guard lock(mutex_);
    bodyBytes_.give(address, bytes);
}

void SketchServer::handle(IncomingRequest request, std::function<void(ServiceReply)> done) {
    const Route& route = routes_.find(request.path)->second;
    // Hands the reply back to the connection's strand, once. `done` holds
    // the connection, which must end there: it is moved there, so a worker's
    // task, ending after the reply, holds it no more.
    auto reply = [executor = request.connectionStrand, done = std::move(done)](ServiceReply answered) mutable {
        asio::post(executor, [done = std::exchange(done, nullptr), answered = std::move(answered)]() mutable {
            done(std::move(answered));
        });
    };
    if (!route.hashesPasswords) {
        asio::post(requests_, [&route, request = std::move(request), reply = std::move(reply)]() mutable {
            reply(answer(route, request));
        });
        return;
    }
    const std::string address = request.clientAddress;
    const auto queued = std::chrono::steady_clock::now();
    // A copy of `reply` goes with the task; this one answers only a refusal,
    // and otherwise ends here, on the connection's strand.
    const bool taken =
        logins_.push(address, [this, &route, queued, request = std::move(request), reply]() mutable {
            // A login that waited past the deadline is not worked out: its
            // client may be gone, and the work would only make the next wait
            // longer.
            if (std::chrono::steady_clock::now() - queued > settings_.requestTimeout)
                return reply(busy("the server is busy with logins; try again"));
            reply(answer(route, request));
        });
    if (!taken) reply(busy("too many logins at once from this address; try again"));
}

ServiceReply SketchServer::answer(const Route& route, const IncomingRequest& request) {
    try {
        const FormFields form(request.body);
        return route.answer(ServiceRequest{form, request.sessionToken, request.clientAddress});
    } catch (const StoreUnavailable& away) {
        std::fprintf(stderr, "tenlines-server: %s: the database does not answer: %s\n", request.path.c_str(),
                     away.what());
        return busy("the database does not answer; try again");
    } catch (const RequestFailure& failure) {
        auto reply = ServiceReply::failure(failure.status, failure.what());
        if (failure.retryAfterSeconds)
            reply.headers.emplace_back("Retry-After", std::to_string(*failure.retryAfterSeconds));
        return reply;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tenlines-server: %s failed: %s\n", request.path.c_str(), error.what());
        return ServiceReply::failure(500, "internal error");
    }
}

}  // namespace sketchserver
