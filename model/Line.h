#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

// One freehand stroke: the colour and width it is drawn with and the points
// the finger passed through, in the drawing view's own coordinates (points).
// Shared by reference (std::shared_ptr); it checks nothing.
class Line {
public:
    Line() = default;
    virtual ~Line() = default;

    ui::Color color = ui::Color::blackColor();
    std::vector<ui::Point> points;
    double width = 3.0;

    // [[x0, y0], [x1, y1], ...] in point order. Each coordinate is narrowed to
    // the nearest 32-bit float and held as the shortest number that reads back
    // as that float, so 0.1 serialises as 0.1.
    static nlohmann::ordered_json pointsToArray(const std::vector<ui::Point>& points);
};
