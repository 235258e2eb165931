#pragma once

#include <memory>

namespace ui {

// The cookies a client keeps with a server for as long as this object
// lives: what a reply sets goes back with the later requests that carry
// this object and that the cookie matches, by curl's rules (host, path,
// expiry, secure). Held in memory only and never written to disk.
// Transfers on several threads may carry the same object at once.
class SessionCookies {
public:
    // Throws std::runtime_error when curl cannot make its share handle
    // (out of memory).
    SessionCookies();
    ~SessionCookies();
    SessionCookies(const SessionCookies&) = delete;
    SessionCookies& operator=(const SessionCookies&) = delete;

private:
    friend class HttpClient;
    struct Share;

    // curl's share handle (a CURLSH*, which curl's header declares as void
    // outside curl), for HttpClient to attach its transfers to; this header
    // stays free of curl.
    void* shareHandle() const;

    std::unique_ptr<Share> share_;
};

}  // namespace ui
