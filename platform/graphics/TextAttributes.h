#pragma once

#include <optional>

#include "platform/core/Color.h"
#include "platform/graphics/Font.h"

namespace ui {

// The attributes of a bar's title text: its colour and its font. An absent
// entry leaves the bar's default.
struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
};

}  // namespace ui
