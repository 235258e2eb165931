#pragma once

#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/graphics/Font.h"

namespace ui {

// The text forms of values in the screen template:
//   number   "12.5"            rect  "x y width height"
//   size     "width height"    insets "top left bottom right"
//   bool     "true" / "false"  color "r g b a" or "white alpha" (0 to 1)
//   font     "Name Size": the name of a registered font (it may hold spaces)
//            followed by its size, or "System 17" / "System-Bold 17".
std::optional<double> parseNumber(const std::string& text);
std::optional<bool> parseBool(const std::string& text);
std::optional<Rect> parseRect(const std::string& text);
std::optional<Size> parseSize(const std::string& text);
std::optional<EdgeInsets> parseEdgeInsets(const std::string& text);
std::optional<Color> parseColor(const std::string& text);
std::optional<Font> parseFont(const std::string& text);

}  // namespace ui
