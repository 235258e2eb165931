/*
 * Turns an item number into an angle, 15 degrees a step, and shifted sines into components from 0
 * to 1.
 */
#include "drawing/Palette.h"

#include <cmath>

ui::Color paletteColor(int item) {
    constexpr double kPi = 3.141592653589793;
    const double x = (item / 24.0 * 2) * kPi;
    return ui::Color::colorWithRedGreenBlueAlpha(std::sin(x) * 0.5 + 0.5, std::sin(x + 2.0) * 0.5 + 0.5,
                                                 std::sin(x + 4.0) * 0.5 + 0.5, 1.0);
}
