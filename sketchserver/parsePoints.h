#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sketchserver {

// Reads a line's points: JSON text of a non-empty array of [x, y] pairs of
// finite numbers, such as [[1.5,2],[3,4]], and nothing else (no NUL, no byte
// after the array but white space). Answers the points as an array of pairs
// of floating-point numbers, or nothing when the text is anything else. The
// reader stops at the first value that cannot belong there, so nesting
// deeper than a pair costs nothing.
std::optional<nlohmann::json> parsePoints(std::string_view text);

}  // namespace sketchserver
