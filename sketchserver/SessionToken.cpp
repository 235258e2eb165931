/*
 * Makes session tokens, hashes them for the store, and carries them to and from the client in a
 * cookie. The hex that make writes is the very form isToken asks for, so the two must change
 * together. setCookie and fromCookieHeader likewise share kCookieName.
 */
#include "sketchserver/SessionToken.h"

#include <sodium.h>

#include "sketchserver/TextChecks.h"

namespace sketchserver {

namespace {

constexpr std::size_t kTokenBytes = 32;

std::string hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a closing NUL: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

bool isToken(std::string_view text) {
    return text.size() == kTokenBytes * 2 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string SessionToken::make() {
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

std::string SessionToken::hash(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hex(digest, sizeof digest);
}

std::string SessionToken::setCookie(const std::string& token, long maxAgeSeconds) {
    return std::string(kCookieName) + "=" + token + "; Max-Age=" + std::to_string(maxAgeSeconds) +
           "; Path=/; HttpOnly; SameSite=Strict";
}

std::optional<std::string> SessionToken::fromCookieHeader(std::string_view header) {
    const std::string_view name = kCookieName;
    while (!header.empty()) {
        const std::size_t end = std::min(header.find(';'), header.size());
        const std::string_view cookie = trimmedOfBlanks(header.substr(0, end));
        // Without a ';' end is the header's whole size, and the clamp keeps end + 1 from passing
        // it; the header is then empty and the loop ends.
        header.remove_prefix(std::min(end + 1, header.size()));
        if (cookie.size() > name.size() && cookie.substr(0, name.size()) == name && cookie[name.size()] == '=') {
            const std::string_view value = cookie.substr(name.size() + 1);
            // A value of the wrong form does not stop the search: a later cookie of the same name
            // may still fit.
            if (isToken(value)) return std::string(value);
        }
    }
    return std::nullopt;
}

}  // namespace sketchserver
