#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// One request as the test server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    // Header names as sent by the client (the server's own bookkeeping
    // entries, such as the peer address, are left out).
    std::multimap<std::string, std::string> headers;
    std::string body;

    // The values of every header named `name` (in any case), in order.
    std::vector<std::string> headerValues(const std::string& name) const;
};

// How the test server answers one request.
struct ScriptedReply {
    enum class Kind {
        Answer,              // status and body
        CloseWithoutAnswer,  // drops the connection, sending nothing
        EndlessBody,         // a chunked body that never ends
        StalledBody,         // a chunked body: a few bytes, then nothing until release()
        TrickleBody,         // a chunked body of one byte every trickleInterval, ending at release()
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Sent without Content-Length, as chunks.
    bool chunked = false;
    std::multimap<std::string, std::string> headers;
    // Waits for release() before answering.
    bool holdUntilReleased = false;
    // The pause between two bytes of a TrickleBody.
    std::chrono::milliseconds trickleInterval{50};

    static ScriptedReply answer(std::string body, int status = 200);
    static ScriptedReply of(Kind kind);
    // A 302 (or the given status) pointing at `location`.
    static ScriptedReply redirectTo(std::string location, int status = 302);
};

// An HTTP server on 127.0.0.1, on a port of its own, serving from its own
// threads. Requests are answered in arrival order from the queued script; once
// the script runs out, with 404 and an empty body. Every request is recorded.
class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:PORT"
    std::string baseAddress() const;

    void enqueue(ScriptedReply reply);
    // Lets every held reply and stalled body go on, now and later.
    void release();

    std::vector<RecordedRequest> requests() const;
    // Waits until at least `count` requests arrived; false on timeout.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // An http address on which nothing listens (a port bound and closed again).
    static std::string unusedAddress();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace test
