/*
 * Listens without calling accept(), so the kernel completes a client's connection and leaves it
 * queued, where poll() can see it.
 */
#include "support/SilentListener.h"

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

SilentListener::SilentListener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // The zeroed port lets bind() pick a free one, and getsockname() writes it back into
    // `address`. A throwing constructor gets no destructor call, hence the close() here.
    if (::bind(fd_, raw, length) != 0 || ::listen(fd_, 8) != 0 || ::getsockname(fd_, raw, &length) != 0) {
        ::close(fd_);
        throw std::runtime_error("listening socket failed");
    }
    port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() { ::close(fd_); }

std::string SilentListener::address(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
}

bool SilentListener::wasConnected() const {
    // Zero timeout: asks without waiting, and leaves the connection queued for later calls.
    pollfd waiting{.fd = fd_, .events = POLLIN, .revents = 0};
    return ::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN) != 0;
}

}  // namespace test
