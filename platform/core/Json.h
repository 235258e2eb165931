#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ui {

// The deepest nesting of arrays and objects parseJson accepts.
inline constexpr int kMaxJsonDepth = 64;

// Parses one JSON text, every byte of `bytes` (no terminator is looked for,
// so a NUL byte anywhere makes it not JSON); a lone scalar ("7", "\"x\"",
// "null") is accepted. Text that does not parse, or nests arrays/objects
// deeper than kMaxJsonDepth, gives the null value. Members keep their text
// order; a repeated key keeps its first place and takes its last value. Time
// is linear in the text. Never throws and keeps no state between calls.
nlohmann::ordered_json parseJson(std::string_view bytes);

// What parseJsonText finds in a text.
struct JsonText {
    // The value parseJson gives for the text.
    nlohmann::ordered_json value;
    // The text is JSON and some object in it, at any depth, has a key more
    // than once. JSON leaves the meaning of that open, so a reader that must
    // not guess which member counts refuses such a text.
    bool keyRepeated = false;
};

// parseJson, telling also whether a key is repeated.
JsonText parseJsonText(std::string_view bytes);

// A number as an integer, its fraction dropped (toward zero); true/false as
// 1/0. Absent for any other type and for numbers outside the int64 range.
std::optional<std::int64_t> jsonOptionalInteger(const nlohmann::ordered_json& value);

// The member `key` of an object; the null value when the member is missing or
// `value` is not an object. A search of the members: a fixed number of
// lookups per object keeps a reader linear, one per member of another large
// object would not.
const nlohmann::ordered_json& jsonMember(const nlohmann::ordered_json& value, std::string_view key);

// The elements of an array in order, or the member values of an object in
// member order; nothing for any other value.
std::vector<const nlohmann::ordered_json*> jsonElements(const nlohmann::ordered_json& value);

// The value if it is a JSON string, else absent.
std::optional<std::string> jsonOptionalString(const nlohmann::ordered_json& value);

}  // namespace ui
