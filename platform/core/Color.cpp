#include "platform/core/Color.h"

#include <algorithm>
#include <cstdio>

namespace ui {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

std::string component(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string text(buffer);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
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

std::string Color::toString() const {
    return "rgba(" + component(red_) + ", " + component(green_) + ", " + component(blue_) + ", " +
           component(alpha_) + ")";
}

}  // namespace ui
