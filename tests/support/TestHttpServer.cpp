// The system's cpp-httplib is a compiled library built with these options
// (its pkg-config flags); they change its class layouts, so they must match.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include "support/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace {

// The port of this end of `fd` or, with `peer`, of the other end. The system call fails for a
// number that is no open descriptor, no socket or, with `peer`, not connected; that gives -1, so
// dropConnection() can probe numbers blindly.
int socketPort(int fd, bool peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    const int rc = peer ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length);
    if (rc != 0 || address.sin_family != AF_INET) return -1;
    return ntohs(address.sin_port);
}

// cpp-httplib cannot drop a connection from a handler, so find the accepted
// socket by its two ports and shut it down; the library then fails to write
// its response and closes the socket itself.
void dropConnection(int localPort, int peerPort) {
    for (int fd = 0; fd < 4096; ++fd) {
        // One port is not enough: connections accepted here share the local port, and a client in
        // this same process holds a socket with the two swapped. With the server on 5000 and the
        // client on 6000, the accepted socket reads 5000 and 6000, the client's 6000 and 5000.
        if (socketPort(fd, false) == localPort && socketPort(fd, true) == peerPort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// cpp-httplib adds these to a request's headers itself; they did not come over the wire, so
// handle() leaves them out of the record.
bool isBookkeepingHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

std::vector<std::string> RecordedRequest::headerValues(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [header, value] : headers) {
        // The sizes are compared first because std::equal reads as many characters of `name` as
        // `header` has.
        if (header.size() == name.size() &&
            std::equal(header.begin(), header.end(), name.begin(), [](char a, char b) {
                // std::tolower is undefined for negative values other than EOF, which a plain char
                // above 127 can be.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            values.push_back(value);
    }
    return values;
}

ScriptedReply ScriptedReply::answer(std::string body, int status) {
    ScriptedReply reply;
    reply.body = std::move(body);
    reply.status = status;
    return reply;
}

ScriptedReply ScriptedReply::of(Kind kind) {
    ScriptedReply reply;
    reply.kind = kind;
    return reply;
}

ScriptedReply ScriptedReply::redirectTo(std::string location, int status) {
    ScriptedReply reply = answer("moved", status);
    reply.headers.emplace("Location", std::move(location));
    return reply;
}

// What the test's threads share with the server's threads, which run handle(). `mutex` guards the
// script, the requests and both flags; `changed` is notified after a request is recorded or a flag
// is set. `released` is not set back, so after release() later held replies go out at once.
struct TestHttpServer::State {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    // Atomic because the constructor polls it without the mutex; it ends that wait if listening
    // returns before the server was seen running.
    std::atomic<bool> listenEnded = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<ScriptedReply> script;
    std::vector<RecordedRequest> requests;
    bool released = false;
    bool stopping = false;

    // Waits for release() or shutdown; returns whether the server is stopping.
    bool waitForRelease() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return released || stopping; });
        // Both flags may be set by now; stopping wins, and the held reply is dropped.
        return stopping;
    }

    // Waits up to `interval` for release() or shutdown.
    void waitForReleaseAtMost(std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, interval, [this] { return released || stopping; });
    }

    bool isReleased() const {
        std::lock_guard lock(mutex);
        return released;
    }

    bool isStopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Records the request, then plays the next scripted reply. A request that finds the script
    // empty is still recorded and gets a 404.
    void handle(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest recorded;
        recorded.method = request.method;
        recorded.path = request.path;
        for (const auto& [name, value] : request.headers) {
            if (!isBookkeepingHeader(name)) recorded.headers.emplace(name, value);
        }
        recorded.body = request.body;
        ScriptedReply reply;
        bool scripted = false;
        {
            // Recording and taking a reply share one lock, so concurrent requests get replies in
            // the order they are recorded. The lock must end with this block, since
            // waitForRelease() takes the same mutex.
            std::lock_guard lock(mutex);
            requests.push_back(std::move(recorded));
            if (!script.empty()) {
                reply = std::move(script.front());
                script.pop_front();
                scripted = true;
            }
        }
        // Comes before any holding, so a test can see the request through waitForRequests() and
        // only then call release().
        changed.notify_all();
        if (!scripted) {
            response.status = 404;
            return;
        }
        if (reply.holdUntilReleased && waitForRelease()) {
            dropConnection(port, request.remote_port);
            return;
        }
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.status = reply.status;
        switch (reply.kind) {
        case ScriptedReply::Kind::Answer:
            if (reply.chunked) {
                // The provider runs after this handler has returned and `reply` is gone, so the
                // body moves to storage the provider shares.
                auto body = std::make_shared<std::string>(std::move(reply.body));
                response.set_chunked_content_provider(
                    reply.contentType, [body, offset = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                        constexpr std::size_t kChunk = 64 * 1024;
                        if (offset >= body->size()) {
                            sink.done();
                            return true;
                        }
                        // A body of 150000 bytes goes out as 65536, 65536 and 18928; the next call
                        // finds the offset at the end and finishes. An empty body finishes on the
                        // first call.
                        const std::size_t length = std::min(kChunk, body->size() - offset);
                        if (!sink.write(body->data() + offset, length)) return false;
                        offset += length;
                        return true;
                    });
            } else {
                response.set_content(reply.body, reply.contentType.c_str());
            }
            break;
        case ScriptedReply::Kind::CloseWithoutAnswer:
            dropConnection(port, request.remote_port);
            break;
        case ScriptedReply::Kind::EndlessBody:
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                    static const std::string chunk(64 * 1024, 'x');
                    // Ends only when the client goes away or the server stops.
                    return !isStopping() && sink.write(chunk.data(), chunk.size());
                });
            break;
        case ScriptedReply::Kind::StalledBody:
            response.set_chunked_content_provider(
                "application/octet-stream", [this, sent = false](std::size_t, httplib::DataSink& sink) mutable {
                    if (!sent) {
                        sent = true;
                        return sink.write("partial", 7);
                    }
                    // The second call blocks here with the body incomplete. After release() the
                    // body ends properly; on shutdown, false breaks the reply off.
                    if (waitForRelease()) return false;
                    sink.done();
                    return true;
                });
            break;
        case ScriptedReply::Kind::TrickleBody:
            response.set_chunked_content_provider(
                "application/octet-stream", [this, interval = reply.trickleInterval](std::size_t, httplib::DataSink& sink) {
                    if (isStopping() || !sink.write("t", 1)) return false;
                    // Sets the pace of one byte per interval. release() cuts the wait short and
                    // the byte just written is the last, so a reply begun after release() has a
                    // body of one byte.
                    waitForReleaseAtMost(interval);
                    if (isReleased()) sink.done();
                    return true;
                });
            break;
        }
    }
};

TestHttpServer::TestHttpServer() : state_(std::make_unique<State>()) {
    // A client that hangs up mid-reply must not kill the test program.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });

    State& state = *state_;
    // The handler keeps a reference to the State, which lives on the heap until the destructor has
    // joined the server thread.
    auto handler = [&state](const httplib::Request& request, httplib::Response& response) {
        state.handle(request, response);
    };
    state.server.Get(".*", handler);
    state.server.Post(".*", handler);
    state.server.Put(".*", handler);
    state.server.Delete(".*", handler);
    // Binding before the thread starts makes the port known to baseAddress() and lets a failure
    // throw while there is no thread to join.
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) throw std::runtime_error("test server could not bind");
    state.thread = std::thread([&state] {
        state.server.listen_after_bind();
        state.listenEnded = true;
    });
    // stop() does nothing before the server runs, and a server that no
    // request reached may be destroyed at once: wait until it runs.
    while (!state.server.is_running() && !state.listenEnded) std::this_thread::yield();
}

// Waiting handlers must be woken before the join: one still blocked in waitForRelease() would keep
// the server from finishing, and join() would hang.
TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    state_->server.stop();
    state_->thread.join();
}

std::string TestHttpServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(state_->port);
}

void TestHttpServer::enqueue(ScriptedReply reply) {
    std::lock_guard lock(state_->mutex);
    state_->script.push_back(std::move(reply));
}

void TestHttpServer::release() {
    {
        // Changing the flag under the mutex keeps a waiter from testing it, missing the
        // notification and then going to sleep.
        std::lock_guard lock(state_->mutex);
        state_->released = true;
    }
    state_->changed.notify_all();
}

// Returns a copy made under the lock, so the caller can read it while more requests arrive.
std::vector<RecordedRequest> TestHttpServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// `count` is the total since the server started, not the number still to come: after two requests,
// waiting for one more takes 3. False means the time ran out first.
bool TestHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

// Binds to port 0 so that the system picks a free port, reads which one it was, and closes the
// socket without ever listening on it.
std::string TestHttpServer::unusedAddress() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    const int port = socketPort(fd, false);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace test
