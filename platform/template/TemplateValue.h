#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/views/AutoresizingMask.h"

namespace ui {

// Geometry in the template (frames, sizes, insets, lengths, corner radii,
// border widths, content sizes) lies within this many points of 0: a sum
// of a few such numbers stays finite, and a view's place in its window,
// nested at most Storyboard::kMaxNesting deep, in device pixels at the
// largest scale (4), stays far inside an int, as does a label's width in
// Pango's units (1/1024 point).
inline constexpr double kCoordinateLimit = 1e6;
// Font sizes are above 0 and at most this many points: a glyph larger than
// a screen is no text anyone reads, and Pango holds sizes in ints of 1/1024
// point.
inline constexpr double kFontSizeLimit = 1000;

// The text forms of values in the screen template:
//   number   "12.5": finite; "nan", "inf" and numbers past the range of a
//            double ("1e999") are refused, so no geometry is ever NaN or
//            infinite. Every form below made of numbers takes these.
//   integer  "-3": a whole number ("3.0" too) that a 64-bit integer holds;
//            a fraction or a number past that range is refused, never cut
//   count    "3": an integer, not negative
//   coordinate "-20.5": a number from -kCoordinateLimit to kCoordinateLimit
//   length   "44": a coordinate, not negative
//   rect     "x y width height"    (coordinates)
//   size     "width height"        (coordinates)
//   insets   "top left bottom right" (coordinates)
//   bool     "true" / "false"  color "r g b a" or "white alpha" (0 to 1)
//   font     "Name Size": the name of a registered font (it may hold spaces)
//            followed by its size (above 0, at most kFontSizeLimit), or
//            "System 17" / "System-Bold 17".
//   autoresizing mask "flexibleWidth flexibleTopMargin": names of the flags
//            (flexibleLeftMargin, flexibleWidth, flexibleRightMargin,
//            flexibleTopMargin, flexibleHeight, flexibleBottomMargin)
//            separated by spaces; "" is none.
//   image    "logo@2x.png": the file name of a picture in the bundle.
std::optional<double> parseNumber(const std::string& text);
std::optional<std::int64_t> parseInteger(const std::string& text);
std::optional<std::int64_t> parseCount(const std::string& text);
// A count of at most `most`, for a property held in a narrower type or range.
std::optional<std::int64_t> parseCountAtMost(const std::string& text, std::int64_t most);
std::optional<double> parseCoordinate(const std::string& text);
std::optional<double> parseLength(const std::string& text);
std::optional<bool> parseBool(const std::string& text);
std::optional<Rect> parseRect(const std::string& text);
std::optional<Size> parseSize(const std::string& text);
std::optional<EdgeInsets> parseEdgeInsets(const std::string& text);
std::optional<Color> parseColor(const std::string& text);
std::optional<Font> parseFont(const std::string& text);
std::optional<AutoresizingMask> parseAutoresizingMask(const std::string& text);
std::optional<std::shared_ptr<const Image>> parseImage(const std::string& name);
// Why the image form `name` gives no picture, as a phrase: it is not in the
// bundle, or it is there and cannot be decoded. Empty when it gives one.
std::string imageProblem(const std::string& name);

// A template property setter for a class's registration: parses the text
// with `parse` and hands the value to `set`; false (the property is refused)
// when the text does not parse.
//   .property("rowHeight", parsedProperty<TableView, double>(parseLength, [](TableView& t, double h) { ... }))
template <class T, class Value, class Parse, class Set>
std::function<bool(T&, const std::string&)> parsedProperty(Parse parse, Set set) {
    return [parse, set](T& object, const std::string& text) {
        std::optional<Value> value = parse(text);
        if (value) set(object, *value);
        return value.has_value();
    };
}

}  // namespace ui
