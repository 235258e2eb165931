#pragma once

#include <memory>

namespace ui {

// The cookies a client keeps with a server for as long as this object
// lives: what a reply sets goes back with the later requests that carry
// this object and that the cookie matches, by curl's rules (host, path,
// expiry, secure). Held in memory only and never written to disk.
// Transfers on several threads may carry the same object at once. curl is
// set up for it by the first transfer that carries it, not when it is made
// (at start-up, on the interface thread).
class SessionCookies {
public:
    SessionCookies();
    ~SessionCookies();
    SessionCookies(const SessionCookies&) = delete;
    SessionCookies& operator=(const SessionCookies&) = delete;

private:
    friend class HttpClient;
    struct Share;

    // curl's share handle (a CURLSH*, which curl's header declares as void
    // outside curl), for HttpClient to attach its transfers to; this header
    // stays free of curl. Made on the first call; null when curl cannot make
    // it (out of memory).
    void* shareHandle() const;

    std::unique_ptr<Share> share_;
};

}  // namespace ui
