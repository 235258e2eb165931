#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// One reply as it came over a raw connection.
struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// A TCP connection to a server on loopback, from a chosen loopback source
// address (any of 127.0.0.0/8), that writes bytes exactly as given: for
// requests no HTTP library would send, many at once, or slowly.
class RawConnection {
public:
    RawConnection(int port, const std::string& sourceAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the peer has closed or reset the connection.
    bool send(std::string_view bytes);
    // Reads until `count` whole replies have come, the peer closes, or
    // `patience` passes; answers the replies that came whole.
    std::vector<RawReply> replies(std::size_t count, std::chrono::milliseconds patience = std::chrono::seconds(30));
    // The reply to a HEAD request, which carries no body whatever its
    // Content-Length says; nothing when none came whole in time.
    std::optional<RawReply> headReply(std::chrono::milliseconds patience = std::chrono::seconds(30));
    // Whether the peer has not closed (or reset) the connection, looked at
    // without waiting; what it sent meanwhile is kept for replies().
    bool open();
    // Waits up to `patience` for the peer to close (or reset) the connection,
    // dropping anything it sends first.
    bool closedWithin(std::chrono::milliseconds patience);
    // Whether the peer ended the connection with a reset rather than a close,
    // which may have thrown away what it sent before.
    bool wasReset() const { return peerReset_; }

private:
    std::optional<RawReply> takeReply(bool withBody);
    // One recv of what has come, waiting up to `patience` for it.
    void receive(std::chrono::milliseconds patience);

    int socket_ = -1;
    std::string received_;
    bool peerClosed_ = false;
    bool peerReset_ = false;
};

// A POST of `body` to `path` as a form, with `extraHeaders` (each ending in
// CRLF) after the usual ones.
std::string formPost(const std::string& path, const std::string& body, const std::string& extraHeaders = "");

}  // namespace test
