#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

namespace ui {
class Image;
}

namespace test {

// The scales the window may run at: whole and quarter steps from 1 to 3.
const std::vector<double>& windowScales();

// The contrast ratio of two opaque colours (1 to 21), their components read as sRGB.
double contrastRatio(const ui::Color& a, const ui::Color& b);

// What a text field's caret shows in a screenshot `editing`.
struct CaretPixels {
    // The pixels inside `field` (screen points) that differ between
    // `notEditing` and `editing`, two screenshots of the same screen.
    CaretPixels(const ui::Image& notEditing, const ui::Image& editing, ui::Rect field);
    // The pixels inside `area` (screen points) that contrast at least
    // `ratio` : 1 with `background`: the caret, in a part of a field that
    // shows nothing else that contrasts so (an empty field's placeholder is
    // lighter).
    CaretPixels(const ui::Image& editing, ui::Rect area, const ui::Color& background, double ratio);
    // The box of the changed pixels, in device pixels; empty when none changed.
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // The rows of the box (from its top) in which no pixel contrasts at least
    // `ratio` : 1 with `background`: where the caret would not be seen. Its
    // first and last rows are left out, as a caret edge at a fractional place
    // blends with the background there.
    std::vector<int> faintRows(const ui::Color& background, double ratio) const;
    std::string describe() const;

private:
    // Adds the pixel (x, y) to the box.
    void add(int x, int y);

    const ui::Image& editing_;
};

}  // namespace test
