#include "platform/core/Color.h"

#include <algorithm>
#include <charconv>

namespace ui {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// At most three decimals, trailing zeros dropped; the same in every locale.
std::string component(double v) {
    // The public constructor does not clamp, so any double can arrive: the largest has 309 digits,
    // and with sign, point and three decimals it still fits.
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    std::string text(buffer, written.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // -0.0001 prints as "-0.000", which the trimming above leaves as "-0".
    if (text == "-0") text = "0";
    return text;
}
}  // namespace

Color Color::colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
    return {clamp01(red), clamp01(green), clamp01(blue), clamp01(alpha)};
}

Color Color::colorWithWhiteAlpha(double white, double alpha) {
    double w = clamp01(white);
    return {w, w, w, clamp01(alpha)};
}

std::optional<Color> Color::fromString(std::string_view text) {
    if (!text.starts_with("rgba(") || !text.ends_with(")")) return std::nullopt;
    text = text.substr(5, text.size() - 6);
    double components[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (!text.starts_with(',')) return std::nullopt;
            text.remove_prefix(1);
            while (text.starts_with(' ')) text.remove_prefix(1);
        }
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), components[i],
                                                  std::chars_format::fixed);
        if (error != std::errc() || !(components[i] >= 0 && components[i] <= 1)) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    if (!text.empty()) return std::nullopt;
    return Color(components[0], components[1], components[2], components[3]);
}

std::string Color::toString() const {
    return "rgba(" + component(red_) + ", " + component(green_) + ", " + component(blue_) + ", " +
           component(alpha_) + ")";
}

}  // namespace ui
