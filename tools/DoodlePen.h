#pragma once

#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

class Line;

// Makes the lines of a sample picture look drawn by a finger on the
// whiteboard: every stroke runs through the points it is given with a slight,
// smooth wobble, and its points lie about as far apart as a finger's touch
// events. The wobble comes from a seeded generator, so the same seed and the
// same calls give the same lines. Every point taken is in the picture's canvas
// space (points, origin top left, y down).
class DoodlePen {
public:
    explicit DoodlePen(std::uint32_t seed);

    // Colour and width of the lines drawn from now on.
    void setColor(const ui::Color& color);
    void setWidth(double width);

    // A smooth curve through `points`, canvas space.
    void curve(const std::vector<ui::Point>& points);
    // Straight strokes joining `corners` in order, canvas space.
    void polyline(const std::vector<ui::Point>& corners);
    // An ellipse around `centre` with `radii` (canvas space), or the part of
    // it from `startAngle` over `sweep` radians, clockwise on screen. A full
    // ellipse overshoots its start a little, as a hand-drawn one does.
    void ellipse(ui::Point centre, ui::Size radii, double startAngle = 0, double sweep = 2 * std::numbers::pi);
    // Colours in the polygon `outline` (canvas space) with one stroke going
    // back and forth in passes `spacing` points apart, at `angle` radians from
    // the x axis. Each pass runs from where its line first meets the outline
    // to where it last does, so the outline should be convex along the passes.
    void scribble(const std::vector<ui::Point>& outline, double spacing, double angle);

    // The lines drawn so far, in drawing order.
    const std::vector<std::shared_ptr<Line>>& lines() const { return lines_; }

private:
    // Resamples `path` (canvas space) at finger spacing, adds the wobble and
    // keeps the result as the next line.
    void addLine(const std::vector<ui::Point>& path);
    // A number in [0, 1) from the seeded generator.
    double nextRandom();

    std::uint32_t state_;
    ui::Color color_ = ui::Color::blackColor();
    double width_ = 3;
    std::vector<std::shared_ptr<Line>> lines_;
};
