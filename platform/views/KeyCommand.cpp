/*
 * Converts key presses to and from names made of modifiers and one key joined by plus signs.
 * Modifiers are read in whatever order but written in table order, so "shift+ctrl+a" comes back as
 * "ctrl+shift+a".
 */
#include "platform/views/KeyCommand.h"

#include <array>
#include <cctype>
#include <utility>

namespace ui {

namespace {
// Named keys a press may have besides letters and digits.
constexpr std::array<std::string_view, 3> kNamedKeys{"return", "escape", "tab"};
// In the order name() writes them.
constexpr std::array<std::pair<std::string_view, KeyModifiers>, 3> kModifierNames{
    {{"ctrl", KeyModifier::Control}, {"alt", KeyModifier::Alt}, {"shift", KeyModifier::Shift}}};

// Upper-case letters are refused. The cast matters because the character tests are undefined for
// negative char values.
bool isKeyName(std::string_view key) {
    if (key.size() == 1)
        return std::islower(static_cast<unsigned char>(key[0])) || std::isdigit(static_cast<unsigned char>(key[0]));
    for (auto named : kNamedKeys)
        if (key == named) return true;
    return false;
}
}  // namespace

std::optional<KeyPress> KeyPress::fromName(std::string_view name) {
    KeyPress press;
    for (;;) {
        const auto plus = name.find('+');
        if (plus == std::string_view::npos) break;
        const auto word = name.substr(0, plus);
        KeyModifiers modifier = 0;
        for (const auto& [modifierName, flag] : kModifierNames)
            if (word == modifierName) modifier = flag;
        // Refuses an unknown or empty word, which leaves modifier at 0, and a repeated one, as in
        // "alt+alt+a".
        if (!modifier || (press.modifiers & modifier)) return std::nullopt;
        press.modifiers |= modifier;
        name.remove_prefix(plus + 1);
    }
    // The rest after the last plus must be a key, so "ctrl+" fails.
    if (!isKeyName(name)) return std::nullopt;
    press.key = std::string(name);
    return press;
}

std::string KeyPress::name() const {
    std::string text;
    for (const auto& [modifierName, flag] : kModifierNames)
        if (modifiers & flag) text += std::string(modifierName) + "+";
    return text + key;
}

}  // namespace ui
