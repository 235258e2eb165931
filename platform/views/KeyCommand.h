#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

using KeyModifiers = unsigned;
namespace KeyModifier {
inline constexpr KeyModifiers Shift = 1 << 0;
inline constexpr KeyModifiers Control = 1 << 1;
inline constexpr KeyModifiers Alt = 1 << 2;
}  // namespace KeyModifier

// A key pressed on the desktop keyboard (or named by a script's `key`), with
// the modifiers held: a named key ("return", "escape", "tab") or a letter or
// digit ("z").
struct KeyPress {
    std::string key;
    KeyModifiers modifiers = 0;

    // "ctrl+z", "shift+tab", "return": modifiers (ctrl, shift, alt), each once,
    // joined to the key by '+'; nothing for any other text.
    static std::optional<KeyPress> fromName(std::string_view name);
    // The name fromName reads back.
    std::string name() const;
    bool operator==(const KeyPress&) const = default;
};

// A key press a responder answers, and what it does then. Commands are asked
// for at each press and run at once, never kept, so an action may use the
// responder that offered it.
struct KeyCommand {
    KeyPress press;
    std::function<void()> action;
};

}  // namespace ui
