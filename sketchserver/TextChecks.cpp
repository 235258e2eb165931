#include "sketchserver/TextChecks.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "sketchserver/Limits.h"

namespace sketchserver {

bool isValidUtf8(std::string_view text) {
    // Every text the server keeps goes out again in a JSON reply, so the
    // check is the one the JSON writer makes: it refuses bytes that are not
    // UTF-8.
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string_view trimmedOfBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool isDecimalDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isValidUserName(std::string_view name) {
    const auto isControl = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    };
    return !name.empty() && name.size() <= limits::kUserNameBytes && isValidUtf8(name) &&
           std::none_of(name.begin(), name.end(), isControl);
}

}  // namespace sketchserver
