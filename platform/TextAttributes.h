#pragma once

#include <optional>

#include "platform/Color.h"
#include "platform/Font.h"

namespace ui {

// The attributes of a bar's title text: its colour and its font. An absent
// entry leaves the bar's default.
struct TextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
};

}  // namespace ui
