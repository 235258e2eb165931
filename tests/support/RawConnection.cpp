/*
 * Speaks HTTP over a plain blocking socket so that tests control the exact bytes sent. receive()
 * is the one place that reads the socket: it appends to received_ and notes a close or reset.
 * takeReply() cuts whole replies off the front of that buffer, and the waiting methods alternate
 * the two until they have their answer, the peer closes or a deadline passes.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace test {

namespace {

sockaddr_in loopback(const std::string& address, int port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    return where;
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& sourceAddress) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    // Port 0 lets the system pick a free source port, while the bind fixes the source address the
    // server sees.
    const sockaddr_in source = loopback(sourceAddress, 0);
    const sockaddr_in server = loopback("127.0.0.1", port);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
        // Saved before close(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::close(socket_);
        throw std::runtime_error("cannot connect from " + sourceAddress + ": " + reason);
    }
}

RawConnection::~RawConnection() { ::close(socket_); }

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        // A send may accept only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Takes one reply off the front of received_, or leaves the buffer untouched when the reply is not
// whole yet, so callers can retry after each receive(). Without a body wanted, or without a
// Content-Length, the reply ends at the blank line.
std::optional<RawReply> RawConnection::takeReply(bool withBody) {
    const auto headerEnd = received_.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return std::nullopt;
    RawReply reply;
    const std::string head = received_.substr(0, headerEnd);
    // In "HTTP/1.1 200 OK" the first space is at 8, so the three characters from 9 are the status.
    reply.status = std::stoi(head.substr(head.find(' ') + 1, 3));
    // `line` stands on the CRLF before a header field, hence the + 2 to reach its text; the last
    // field has no CRLF after it in `head` and runs to the end.
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos) {
        const std::size_t next = head.find("\r\n", line + 2);
        const std::string field =
            head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
        const auto colon = field.find(':');
        if (colon != std::string::npos)
            reply.headers[lowered(field.substr(0, colon))] = field.substr(field.find_first_not_of(' ', colon + 1));
        line = next;
    }
    const std::size_t length =
        withBody && reply.headers.count("content-length") ? std::stoul(reply.headers["content-length"]) : 0;
    if (received_.size() < headerEnd + 4 + length) return std::nullopt;
    reply.body = received_.substr(headerEnd + 4, length);
    // Bytes past this reply stay, as they may begin the next one when several requests were sent
    // at once.
    received_.erase(0, headerEnd + 4 + length);
    return reply;
}

void RawConnection::receive(std::chrono::milliseconds patience) {
    pollfd readable{socket_, POLLIN, 0};
    // A timeout returns with nothing changed; the callers' loops decide whether to wait again.
    if (::poll(&readable, 1, static_cast<int>(patience.count())) <= 0) return;
    char buffer[65536];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    // A reset sets both flags, since the next test marks the connection closed for any result of 0
    // or less.
    if (got < 0 && errno == ECONNRESET) peerReset_ = true;
    if (got <= 0)
        peerClosed_ = true;
    else
        received_.append(buffer, static_cast<std::size_t>(got));
}

std::vector<RawReply> RawConnection::replies(std::size_t count, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::vector<RawReply> whole;
    // What has come already is read even when no patience is given.
    bool looked = false;
    while (whole.size() < count) {
        if (auto reply = takeReply(true)) {
            whole.push_back(std::move(*reply));
            continue;
        }
        // Recomputed each round, so replies arriving in pieces share one deadline rather than each
        // restarting the patience.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (peerClosed_ || (looked && left.count() <= 0)) break;
        // The time left may have gone negative, and poll() takes a negative timeout as waiting
        // without end.
        receive(std::max(left, std::chrono::milliseconds(0)));
        looked = true;
    }
    return whole;
}

std::optional<RawReply> RawConnection::headReply(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (true) {
        // The buffer is tried before the clock, so a reply already read is returned even with no
        // patience left.
        if (auto reply = takeReply(false)) return reply;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (peerClosed_ || left.count() <= 0) return std::nullopt;
        receive(left);
    }
}

bool RawConnection::open() {
    receive(std::chrono::milliseconds(0));
    return !peerClosed_;
}

bool RawConnection::closedWithin(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!peerClosed_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        receive(left);
        // Emptied each round, so replies not yet taken before this call are lost too if it has to
        // wait.
        received_.clear();
    }
    return true;
}

std::string formPost(const std::string& path, const std::string& body, const std::string& extraHeaders) {
    // The length counts bytes of `body`: "a=1" gives 3. The CRLF after `extraHeaders` makes the
    // blank line that ends the header.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace test
