#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// A colour: red, green, blue and alpha, each 0.0 to 1.0 (device RGB, not
// premultiplied). Its text form, used in dumps and logs, is
// "rgba(R, G, B, A)" with each component printed to at most three decimals.
class Color {
public:
    constexpr Color() = default;
    constexpr Color(double red, double green, double blue, double alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    static Color colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static Color colorWithWhiteAlpha(double white, double alpha);

    static Color blackColor() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color clearColor() { return {0, 0, 0, 0}; }
    static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    // The platform's default tint for buttons and bar items.
    static Color systemBlueColor() { return {0, 122.0 / 255, 1, 1}; }

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }

    Color colorWithAlphaComponent(double alpha) const { return {red_, green_, blue_, alpha}; }
    std::string toString() const;
    // Reads the text toString writes, "rgba(R, G, B, A)" with each component
    // a decimal from 0 to 1 (spaces after the commas optional); absent for
    // anything else.
    static std::optional<Color> fromString(std::string_view text);

    friend bool operator==(const Color&, const Color&) = default;

private:
    double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
};

}  // namespace ui
