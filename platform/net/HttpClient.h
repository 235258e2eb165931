#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

class SessionCookies;

// Blocking HTTP transfers. Call from a background thread, never from the
// interface thread. A result is the reply body whatever the status code; an
// absent result means the transfer itself failed (no connection, connection
// dropped, reply larger than the cap, transfer stalled or past its deadline,
// protocol refused, too many redirects).
class HttpClient {
public:
    // Largest reply body accepted from the sketch server.
    static constexpr std::size_t kReplyCap = 4 * 1024 * 1024;
    // Largest picture accepted by get().
    static constexpr std::size_t kPictureCap = 32 * 1024 * 1024;
    // Most redirects get() follows; one more fails the transfer.
    static constexpr long kMaxRedirects = 5;

    // Time limits applied to every transfer.
    struct Limits {
        // Giving up on a connection attempt.
        long connectTimeoutSeconds = 10;
        // A transfer slower than lowSpeedBytesPerSecond, averaged over
        // lowSpeedSeconds, is aborted. That includes waiting for the first
        // byte of the reply, so a server must start answering within that
        // window. The default, 1 byte/s over 30 s, only fires when nothing
        // at all arrives for 30 s: a dead peer, not a slow network.
        long lowSpeedBytesPerSecond = 1;
        long lowSpeedSeconds = 30;
        // The whole of one transfer, connecting included, so a server that
        // keeps sending a trickle cannot hold the caller (and the one
        // background worker behind it) for longer. post() talks to the
        // sketch server, whose replies are small; get() fetches a picture,
        // which may be large and is allowed longer.
        long postDeadlineSeconds = 20;
        long getDeadlineSeconds = 30;
    };

    // POSTs exactly these body bytes (curl's default headers only, and a
    // Cookie header when `cookies` holds cookies for the address; http and
    // https only). Cookies the reply sets go into `cookies`. Reply capped at
    // kReplyCap. Redirects are not followed, so a redirected login never
    // sends the credentials to another address: the redirect's own body is
    // the result.
    static std::optional<std::string> post(const std::string& url, const std::string& body, SessionCookies& cookies);

    // A reply that arrived: its HTTP status code and body.
    struct Reply {
        long status = 0;
        std::string body;
    };
    // As post, with the reply's status code beside its body.
    static std::optional<Reply> postForReply(const std::string& url, const std::string& body,
                                             SessionCookies& cookies);

    // GETs a resource over http, https or file, with a reply cap of `cap`
    // bytes (for pictures: kPictureCap), sending no cookie and keeping none.
    // Follows up to kMaxRedirects redirects, to http and https addresses
    // only; the cap applies to the final body (and to a redirect that
    // declares a longer body than the cap, which fails too) and the deadline
    // to the whole chain.
    static std::optional<std::string> get(const std::string& url, std::size_t cap);

    // Thread-safe; applies to transfers started afterwards. Tests lower the
    // limits to exercise a stalled transfer quickly.
    static void setLimits(Limits limits);
    static Limits limits();
};

}  // namespace ui
