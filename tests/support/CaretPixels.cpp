/*
 * Finds the box of device pixels a caret covers in a screenshot, either by comparing two shots or
 * by contrast with a background colour. Both constructors turn screen points into a clipped pixel
 * range and feed matches to add(), which grows the box that faintRows() and describe() then read.
 */
#include "support/CaretPixels.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Image.h"

namespace test {

namespace {
struct PixelArea {
    int x0, y0, x1, y1;  // x1 and y1 past the end
};

// The device pixels a rectangle of screen points touches.
PixelArea pixelsOf(const ui::Image& image, ui::Rect area) {
    // Rounds outwards, so partly covered pixels count: at scale 1.25, x from 10 to 13 gives 12.5
    // to 16.25, hence pixels 12 to 16. An area outside the image yields an empty range.
    const double scale = image.scale();
    return {std::max(0, static_cast<int>(std::floor(area.minX() * scale))),
            std::max(0, static_cast<int>(std::floor(area.minY() * scale))),
            std::min(image.pixelWidth(), static_cast<int>(std::ceil(area.maxX() * scale))),
            std::min(image.pixelHeight(), static_cast<int>(std::ceil(area.maxY() * scale)))};
}

double luminance(const ui::Color& color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}
}  // namespace

const std::vector<double>& windowScales() {
    static const std::vector<double> scales{1, 1.25, 1.5, 1.75, 2, 2.5, 3};
    return scales;
}

double contrastRatio(const ui::Color& a, const ui::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1; the order of
    // the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CaretPixels::CaretPixels(const ui::Image& notEditing, const ui::Image& editing, ui::Rect field) : editing_(editing) {
    const PixelArea area = pixelsOf(editing, field);
    const auto& was = notEditing.pixels();
    const auto& is = editing.pixels();
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            // One index serves both pixel arrays, so the two screenshots must have the same pixel
            // size.
            const std::size_t at = static_cast<std::size_t>(y) * editing.pixelWidth() + x;
            if (was[at] != is[at]) add(x, y);
        }
}

CaretPixels::CaretPixels(const ui::Image& editing, ui::Rect area, const ui::Color& background, double ratio)
    : editing_(editing) {
    const PixelArea pixels = pixelsOf(editing, area);
    for (int y = pixels.y0; y < pixels.y1; ++y)
        for (int x = pixels.x0; x < pixels.x1; ++x)
            if (contrastRatio(editing.colorAtPixel(x, y), background) >= ratio) add(x, y);
}

void CaretPixels::add(int x, int y) {
    // The first pixel replaces the empty box's defaults; otherwise left and top would stay at 0.
    if (empty()) left = right = x, top = bottom = y;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
}

std::vector<int> CaretPixels::faintRows(const ui::Color& background, double ratio) const {
    std::vector<int> faint;
    for (int y = top + 1; y < bottom; ++y) {
        bool seen = false;
        for (int x = left; x <= right && !seen; ++x)
            seen = contrastRatio(editing_.colorAtPixel(x, y), background) >= ratio;
        // Relative to the box: with top 40, a faint row 43 is reported as 3.
        if (!seen) faint.push_back(y - top);
    }
    return faint;
}

std::string CaretPixels::describe() const {
    if (empty()) return "no pixel changed";
    return std::to_string(width()) + " x " + std::to_string(height()) + " pixels from (" + std::to_string(left) + ", " +
           std::to_string(top) + ")";
}

}  // namespace test
