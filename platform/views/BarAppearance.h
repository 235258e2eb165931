#pragma once

#include <optional>

#include "platform/core/Color.h"
#include "platform/graphics/TextAttributes.h"

namespace ui {

// An appearance proxy: the look that every bar of a class takes when it is
// created. Setting a value changes bars made afterwards, not those that exist.
class BarAppearance {
public:
    void setBarTintColor(const Color& color) { barTintColor_ = color; }
    void setTintColor(const Color& color) { tintColor_ = color; }
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    const std::optional<Color>& tintColor() const { return tintColor_; }

private:
    std::optional<Color> barTintColor_;
    std::optional<Color> tintColor_;
};

class NavigationBarAppearance : public BarAppearance {
public:
    void setTitleTextAttributes(const TextAttributes& attributes) { titleTextAttributes_ = attributes; }
    const std::optional<TextAttributes>& titleTextAttributes() const { return titleTextAttributes_; }

private:
    std::optional<TextAttributes> titleTextAttributes_;
};

}  // namespace ui
