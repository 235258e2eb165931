/*
 * Takes form bodies apart: split() cuts the text and percentDecode() restores the bytes of a
 * piece. A "+" is left as it is.
 */
#include "support/FormBody.h"

#include <cctype>

namespace test {

std::optional<std::string> percentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Two characters must follow: "%41" passes with 0 + 2 < 3, "%4" does not.
        if (i + 2 >= text.size()) return std::nullopt;
        const std::string hex = text.substr(i + 1, 2);
        // Checked beforehand because stoi would accept a sign or a space, and throw on other text.
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1]))) {
            return std::nullopt;
        }
        decoded.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        i += 2;
    }
    return decoded;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto found = text.find(separator, start);
        // At the last part found is npos, and substr cuts the oversized length at the end of the
        // text.
        parts.push_back(text.substr(start, found - start));
        if (found == std::string::npos) return parts;
        start = found + 1;
    }
}

}  // namespace test
