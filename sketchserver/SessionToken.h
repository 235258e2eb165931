#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sketchserver {

// A login session's token: 256 random bits as 64 lowercase hex digits, given
// to the client in the cookie `tenlines_session` and kept by the server only
// as its SHA-256 hash, so the database cannot be used to act as anyone.
// sodium_init() must have succeeded first.
class SessionToken {
public:
    static constexpr const char* kCookieName = "tenlines_session";

    static std::string make();
    // The hash the database keeps, as hex.
    static std::string hash(std::string_view token);

    // The Set-Cookie value that hands `token` to the client.
    static std::string setCookie(const std::string& token, long maxAgeSeconds);
    // The token a Cookie header carries, when it carries one of the right
    // form.
    static std::optional<std::string> fromCookieHeader(std::string_view header);
};

}  // namespace sketchserver
