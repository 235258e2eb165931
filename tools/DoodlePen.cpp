#include "tools/DoodlePen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Line.h"

namespace {

// How far apart consecutive points of a stroke lie: a finger moving at an
// easy pace between two touch events.
constexpr double kTouchSpacing = 4.5;
// How far a stroke strays from the points it is given, at most.
constexpr double kWobble = 1.4;

double distance(ui::Point a, ui::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

ui::Point lerp(ui::Point a, ui::Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The point at `t` (0 to 1) between p1 and p2 on the Catmull-Rom spline of p0..p3.
ui::Point catmullRom(ui::Point p0, ui::Point p1, ui::Point p2, ui::Point p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto blend = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

DoodlePen::DoodlePen(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}

void DoodlePen::setColor(const ui::Color& color) { color_ = color; }

void DoodlePen::setWidth(double width) { width_ = width; }

double DoodlePen::nextRandom() {
    // xorshift32: small, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
}

void DoodlePen::curve(const std::vector<ui::Point>& points) {
    if (points.size() < 3) {
        polyline(points);
        return;
    }
    std::vector<ui::Point> path;
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const ui::Point p0 = points[i == 0 ? 0 : i - 1];
        const ui::Point p3 = points[std::min(i + 2, last)];
        const int steps = std::max(2, static_cast<int>(distance(points[i], points[i + 1]) / 2));
        for (int step = 0; step < steps; ++step)
            path.push_back(catmullRom(p0, points[i], points[i + 1], p3, static_cast<double>(step) / steps));
    }
    path.push_back(points.back());
    addLine(path);
}

void DoodlePen::polyline(const std::vector<ui::Point>& corners) { addLine(corners); }

void DoodlePen::ellipse(ui::Point centre, ui::Size radii, double startAngle, double sweep) {
    const bool closed = sweep >= 2 * std::numbers::pi;
    const double drawnSweep = closed ? sweep + 0.25 + 0.2 * nextRandom() : sweep;
    const double averageRadius = (radii.width + radii.height) / 2;
    const int steps = std::max(8, static_cast<int>(averageRadius * std::abs(drawnSweep) / 2));
    std::vector<ui::Point> path;
    for (int step = 0; step <= steps; ++step) {
        const double angle = startAngle + drawnSweep * step / steps;
        // A closed ellipse spirals in a little, so its overlapping end shows.
        const double shrink = closed ? 1 - 0.04 * step / steps : 1;
        path.push_back({centre.x + std::cos(angle) * radii.width * shrink,
                        centre.y + std::sin(angle) * radii.height * shrink});
    }
    addLine(path);
}

void DoodlePen::scribble(const std::vector<ui::Point>& outline, double spacing, double angle) {
    if (outline.size() < 3 || spacing <= 0) return;
    const ui::Point along{std::cos(angle), std::sin(angle)};
    const ui::Point across{-along.y, along.x};
    auto dot = [](ui::Point a, ui::Point b) { return a.x * b.x + a.y * b.y; };
    auto at = [&](double position, double offset) {
        return ui::Point{along.x * position + across.x * offset, along.y * position + across.y * offset};
    };
    double nearest = std::numeric_limits<double>::max(), farthest = std::numeric_limits<double>::lowest();
    for (const auto& corner : outline) {
        nearest = std::min(nearest, dot(corner, across));
        farthest = std::max(farthest, dot(corner, across));
    }
    // How far inside the outline every pass end and turn stays, measured
    // square to the outline: enough for the stroke's width and for the
    // rounded turn from one pass to the next.
    const double inset = width_ * 0.4 + spacing / 2;

    // The passes: where each pass's line first and last crosses the outline,
    // moved inwards. A pass meeting the outline at a shallow angle has to stop
    // further short of it to keep the same distance; very shallow meetings are
    // capped so that such a pass is not lost altogether.
    struct Pass {
        double offset, low, high;
    };
    std::vector<Pass> passes;
    for (double offset = nearest + spacing / 2; offset < farthest; offset += spacing) {
        double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
        double lowSteepness = 1, highSteepness = 1;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const ui::Point a = outline[i], b = outline[(i + 1) % outline.size()];
            const double ta = dot(a, across) - offset, tb = dot(b, across) - offset;
            if (ta == tb || ta * tb > 0) continue;
            const double position = dot(lerp(a, b, ta / (ta - tb)), along);
            const double steepness = std::abs((a.y - b.y) * along.x + (b.x - a.x) * along.y) / distance(a, b);
            if (position < low) low = position, lowSteepness = steepness;
            if (position > high) high = position, highSteepness = steepness;
        }
        low += inset / std::max(lowSteepness, 0.25);
        high -= inset / std::max(highSteepness, 0.25);
        if (high > low) passes.push_back({offset, low, high});
    }
    // Passes go back and forth; where one turns into the next, both end at
    // whichever of the two ends lies further in, so the turn never doubles
    // back over a pass.
    for (std::size_t i = 0; i + 1 < passes.size(); ++i) {
        if (i % 2 == 0) passes[i].high = passes[i + 1].high = std::min(passes[i].high, passes[i + 1].high);
        else passes[i].low = passes[i + 1].low = std::max(passes[i].low, passes[i + 1].low);
    }

    std::vector<ui::Point> path;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const Pass& pass = passes[i];
        const bool forward = i % 2 == 0;
        if (i > 0) {
            // A finger turns round in a loop, not a corner: half a circle
            // from the last pass's end to this pass's start, bulging outwards.
            const double radius = (pass.offset - passes[i - 1].offset) / 2;
            const double turnAt = forward ? pass.low : pass.high, bulge = forward ? -1 : 1;
            for (int step = 1; step < 6; ++step) {
                const double phase = std::numbers::pi * step / 6;
                path.push_back(at(turnAt + bulge * std::sin(phase) * radius, pass.offset - radius - std::cos(phase) * radius));
            }
        }
        path.push_back(at(forward ? pass.low : pass.high, pass.offset));
        path.push_back(at(forward ? pass.high : pass.low, pass.offset));
    }
    if (!path.empty()) addLine(path);
}

void DoodlePen::addLine(const std::vector<ui::Point>& path) {
    if (path.empty()) return;
    std::vector<ui::Point> resampled{path.front()};
    double carried = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double length = distance(path[i - 1], path[i]);
        double position = kTouchSpacing - carried;
        for (; position <= length; position += kTouchSpacing)
            resampled.push_back(lerp(path[i - 1], path[i], position / length));
        carried = length - (position - kTouchSpacing);
    }
    if (distance(resampled.back(), path.back()) > 0.5) resampled.push_back(path.back());

    // A smooth drift in x and y, a long and a short wave each, by arc length;
    // short strokes drift less, as a finger drawing a small shape is careful.
    double length = 0;
    for (std::size_t i = 1; i < resampled.size(); ++i) length += distance(resampled[i - 1], resampled[i]);
    const double wobble = kWobble * std::min(1.0, 0.25 + length / 150);
    const double twoPi = 2 * std::numbers::pi;
    const double longWave = twoPi / (90 + 70 * nextRandom()), shortWave = twoPi / (28 + 20 * nextRandom());
    const double phases[4] = {twoPi * nextRandom(), twoPi * nextRandom(), twoPi * nextRandom(), twoPi * nextRandom()};
    auto line = std::make_shared<Line>();
    line->color = color_;
    line->width = width_;
    double travelled = 0;
    for (std::size_t i = 0; i < resampled.size(); ++i) {
        if (i > 0) travelled += distance(resampled[i - 1], resampled[i]);
        const double dx = 0.7 * std::sin(travelled * longWave + phases[0]) + 0.3 * std::sin(travelled * shortWave + phases[1]);
        const double dy = 0.7 * std::sin(travelled * longWave + phases[2]) + 0.3 * std::sin(travelled * shortWave + phases[3]);
        line->points.push_back({resampled[i].x + wobble * dx, resampled[i].y + wobble * dy});
    }
    lines_.push_back(std::move(line));
}
