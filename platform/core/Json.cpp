#include "platform/core/Json.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/JsonTreeBuilder.h"

namespace ui {

nlohmann::ordered_json parseJson(std::string_view bytes) { return parseJsonText(bytes).value; }

JsonText parseJsonText(std::string_view bytes) {
    // JSON has no raw NUL byte anywhere (a string must escape it), and the
    // parser would take one for the end of the text and accept what precedes it.
    if (bytes.find('\0') != std::string_view::npos) return {};
    try {
        JsonTreeBuilder builder(kMaxJsonDepth);
        if (!nlohmann::ordered_json::sax_parse(bytes.begin(), bytes.end(), &builder)) return {};
        return {builder.takeValue(), builder.keyRepeated()};
    } catch (const std::exception&) {
        // Only allocation failure can get here.
        return {};
    }
}

std::optional<std::int64_t> jsonOptionalInteger(const nlohmann::ordered_json& value) {
    using nlohmann::ordered_json;
    switch (value.type()) {
    case ordered_json::value_t::number_integer:
        return value.get<std::int64_t>();
    case ordered_json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    case ordered_json::value_t::number_float: {
        const double truncated = std::trunc(value.get<double>());
        // -2^63 is representable exactly; 2^63 is the first value out of range.
        constexpr double kLimit = 9223372036854775808.0;
        if (!(truncated >= -kLimit && truncated < kLimit)) return std::nullopt;
        return static_cast<std::int64_t>(truncated);
    }
    case ordered_json::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> jsonOptionalString(const nlohmann::ordered_json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

}  // namespace ui

namespace ui {

const nlohmann::ordered_json& jsonMember(const nlohmann::ordered_json& value, std::string_view key) {
    static const nlohmann::ordered_json null;
    if (!value.is_object()) return null;
    const auto member = value.find(key);
    return member == value.end() ? null : *member;
}

std::vector<const nlohmann::ordered_json*> jsonElements(const nlohmann::ordered_json& value) {
    std::vector<const nlohmann::ordered_json*> elements;
    if (!value.is_array() && !value.is_object()) return elements;
    elements.reserve(value.size());
    for (const auto& element : value) elements.push_back(&element);
    return elements;
}

}  // namespace ui
