#pragma once

#include <string>
#include <string_view>

namespace ui {

// Returns the bytes as well-formed UTF-8: each maximal invalid subpart (a
// stray continuation byte, a truncated sequence, an overlong form, a surrogate
// or a code point above U+10FFFF) becomes one U+FFFD. Valid text is unchanged.
std::string toValidUtf8(std::string_view bytes);

}  // namespace ui
