/*
 * Validates address text and splits off its scheme. urlWithString() is the gate: it checks each
 * character and escape, then keeps the text unchanged beside the lower-cased scheme, which is
 * empty for a relative reference. relativePath() decodes escapes later and relies on that check
 * instead of repeating it.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ui {

namespace {

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Expects a hex digit: 'B' becomes 'b' - 'a' + 10 = 11.
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The characters RFC 3986 allows in an address, besides %XX escapes.
bool isAddressCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

// The scheme of an absolute address ("http" of "http://..."), or empty when
// the text is a relative reference.
std::string schemeOf(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const auto scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return {};
    const bool wellFormed = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    // A colon further along marks no scheme: in "images/a:b.png" the slash before it makes the
    // text relative.
    if (!wellFormed) return {};
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<Url> Url::urlWithString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // Both digits must lie inside the text: "a%4" has its % at 1 and size 3, so 1 + 2 >= 3
            // rejects it.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return std::nullopt;
            i += 2;
        } else if (!isAddressCharacter(text[i])) {
            return std::nullopt;
        }
    }
    return Url(std::string(text), schemeOf(text));
}

std::string Url::relativePath() const {
    // Cut before decoding, so an escaped %3F stays in the path as a question mark. With neither
    // character present, end is npos and the whole text is taken.
    const auto end = text_.find_first_of("?#");
    const std::string_view path = std::string_view(text_).substr(0, end);
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%') {
            // %2F gives 2 * 16 + 15 = 47, a slash.
            decoded += static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

}  // namespace ui
