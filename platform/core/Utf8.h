#pragma once

#include <string>
#include <string_view>

namespace ui {

// Returns the bytes as well-formed UTF-8: each maximal invalid subpart (a
// stray continuation byte, a truncated sequence, an overlong form, a surrogate
// or a code point above U+10FFFF) becomes one U+FFFD. Valid text is unchanged.
std::string toValidUtf8(std::string_view bytes);

// Valid UTF-8 text made safe to print to a terminal: every control character
// but newline and tab is written visibly instead, C0 controls and DEL as \xHH
// (ESC is \x1B, NUL \x00, CR \x0D) and C1 controls (U+0080 to U+009F) as
// \u0080 to \u009F, so no escape sequence, carriage return or NUL reaches
// the terminal. Everything else is unchanged.
std::string withControlsEscaped(std::string_view utf8);

// Any bytes made safe to print to a terminal: toValidUtf8, then
// withControlsEscaped. Text from outside (a server's reply, a script line)
// goes through this before it reaches the console.
std::string escapedForTerminal(std::string_view bytes);

}  // namespace ui
