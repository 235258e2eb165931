#pragma once

#include <optional>
#include <string>
#include <vector>

namespace test {

// Decodes %XX escapes; absent for a malformed escape.
std::optional<std::string> percentDecode(const std::string& text);

// The text split at every `separator` (an empty text gives one empty part).
std::vector<std::string> split(const std::string& text, char separator);

}  // namespace test
