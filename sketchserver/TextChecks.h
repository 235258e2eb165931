#pragma once

#include <string_view>

namespace sketchserver {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

// The text without the spaces and tabs around it (HTTP's optional white
// space).
std::string_view trimmedOfBlanks(std::string_view text);

// Whether the text is one or more decimal digits and nothing else.
bool isDecimalDigits(std::string_view text);

// Whether the text can name an account: 1 to limits::kUserNameBytes bytes of
// UTF-8 without control characters, so it prints on one line.
bool isValidUserName(std::string_view name);

}  // namespace sketchserver
