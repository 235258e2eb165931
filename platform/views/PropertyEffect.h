#pragma once

#include <cstdint>

namespace ui {

// What a change of a view's property needs: Paint repaints the view's bounds
// (setNeedsDisplay), Layout lays its subviews out again (setNeedsLayout).
// Combined with |, a change needs both, painting marked first.
enum class PropertyEffect : std::uint8_t {
    Paint = 1 << 0,
    Layout = 1 << 1,
};

constexpr PropertyEffect operator|(PropertyEffect a, PropertyEffect b) {
    return static_cast<PropertyEffect>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool hasEffect(PropertyEffect effects, PropertyEffect effect) {
    return (static_cast<std::uint8_t>(effects) & static_cast<std::uint8_t>(effect)) != 0;
}

}  // namespace ui
