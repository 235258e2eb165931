#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "model/Line.h"

namespace test {

// A finished line through `points` in `color` and `width`, as a canvas or a
// sketch server holds one.
inline std::shared_ptr<const Line> lineOf(std::vector<ui::Point> points,
                                          const ui::Color& color = ui::Color::blackColor(), double width = 3) {
    auto line = std::make_shared<Line>();
    line->points = std::move(points);
    line->color = color;
    line->width = width;
    return line;
}

}  // namespace test
