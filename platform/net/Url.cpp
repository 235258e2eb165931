#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/net/initialiseCurlOnce.h"

namespace ui {

namespace {

struct UrlHandleRelease {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

struct CurlTextRelease {
    void operator()(char* text) const { curl_free(text); }
};

using CurlText = std::unique_ptr<char, CurlTextRelease>;

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The characters RFC 3986 allows in an address, besides %XX escapes.
bool isAddressCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Whether every byte is one an address may hold and every % starts an
// escape. libcurl takes non-ASCII bytes, " < > \ ^ ` { | } and a bare % in a
// path, so this is checked here.
bool isAddressText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
            i += 2;
        } else if (!isAddressCharacter(text[i])) {
            return false;
        }
    }
    return true;
}

// Whether the text begins with a scheme and its ':' (a letter, then letters,
// digits, '+', '-' or '.'): an absolute address rather than a relative
// reference. libcurl cannot parse a relative reference without a base to
// resolve it against, and takes "1http" for a scheme too, so this is told here.
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    return std::all_of(text.begin() + 1, text.begin() + colon, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// libcurl's parse of an absolute address: its scheme, which libcurl gives in
// lower case, or nothing when libcurl refuses the address (no host, a port
// that is no number up to 65535, a scheme not followed by "//", ...).
// Schemes libcurl cannot fetch are parsed too: an address is not refused for
// naming one.
std::optional<std::string> schemeOfAbsolute(const std::string& text) {
    initialiseCurlOnce();
    const std::unique_ptr<CURLU, UrlHandleRelease> handle(curl_url());
    if (!handle) throw std::bad_alloc();
    const CURLUcode parsed = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parsed == CURLUE_OUT_OF_MEMORY) throw std::bad_alloc();
    if (parsed != CURLUE_OK) return std::nullopt;
    char* scheme = nullptr;
    const CURLUcode got = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0);
    const CurlText owned(scheme);
    if (got == CURLUE_OUT_OF_MEMORY) throw std::bad_alloc();
    if (got != CURLUE_OK) return std::nullopt;
    return std::string(scheme);
}

}  // namespace

std::optional<Url> Url::urlWithString(std::string_view text) {
    if (text.empty() || !isAddressText(text)) return std::nullopt;
    std::string address(text);
    if (!hasScheme(address)) return Url(std::move(address), {});
    auto scheme = schemeOfAbsolute(address);
    if (!scheme) return std::nullopt;
    return Url(std::move(address), std::move(*scheme));
}

std::string Url::relativePath() const {
    const std::string_view path = std::string_view(text_).substr(0, text_.find_first_of("?#"));
    // curl_easy_unescape reads a length of 0 as "up to the NUL".
    if (path.empty()) return {};
    if (path.size() > INT_MAX) throw std::length_error("address too long to decode");
    int length = 0;
    // Every % starts an escape (urlWithString made sure); a %00 gives a NUL
    // byte, which readers refuse.
    const CurlText decoded(curl_easy_unescape(nullptr, path.data(), static_cast<int>(path.size()), &length));
    if (!decoded) throw std::bad_alloc();
    return std::string(decoded.get(), static_cast<std::size_t>(length));
}

}  // namespace ui
