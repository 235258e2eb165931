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

// The text forms of values in the screen template:
//   number   "12.5": finite; "nan", "inf" and numbers past the range of a
//            double ("1e999") are refused, so no geometry is ever NaN or
//            infinite. Every form below made of numbers takes these.
//   rect     "x y width height"
//   size     "width height"    insets "top left bottom right"
//   count    "3" (a whole number, not negative; "3.0" too)
//   bool     "true" / "false"  color "r g b a" or "white alpha" (0 to 1)
//   font     "Name Size": the name of a registered font (it may hold spaces)
//            followed by its size, or "System 17" / "System-Bold 17".
//   autoresizing mask "flexibleWidth flexibleTopMargin": names of the flags
//            (flexibleLeftMargin, flexibleWidth, flexibleRightMargin,
//            flexibleTopMargin, flexibleHeight, flexibleBottomMargin)
//            separated by spaces; "" is none.
//   image    "logo@2x.png": the file name of a picture in the bundle.
std::optional<double> parseNumber(const std::string& text);
std::optional<std::int64_t> parseCount(const std::string& text);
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
//   .property("rowHeight", parsedProperty<TableView, double>(parseNumber, [](TableView& t, double h) { ... }))
template <class T, class Value, class Parse, class Set>
std::function<bool(T&, const std::string&)> parsedProperty(Parse parse, Set set) {
    return [parse, set](T& object, const std::string& text) {
        std::optional<Value> value = parse(text);
        if (value) set(object, *value);
        return value.has_value();
    };
}

}  // namespace ui
