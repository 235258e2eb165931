/*
 * Lowers a requested scale in quarter steps until the screen fits its display.
 */
#include "platform/hosts/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kSteps = 4;  // a quarter
}  // namespace

double scaleFittingArea(Size points, double requested, Size usablePixels) {
    const double fits = std::min(usablePixels.width / points.width, usablePixels.height / points.height);
    if (requested <= fits) return requested;
    // Rounded down so it still fits: 2.6 gives floor(10.4) / 4 = 2.5.
    return std::max(1.0, std::floor(fits * kSteps) / kSteps);
}

}  // namespace ui
