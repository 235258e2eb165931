#include "drawing/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/Line.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

// Longer miters than this many half-widths are bevelled.
constexpr double kMiterLimit = 10;

// The reach of the join at `joint` between a segment from `from` and one to `to`.
double joinReach(ui::Point from, ui::Point joint, ui::Point to, double halfWidth) {
    const double inX = joint.x - from.x, inY = joint.y - from.y;
    const double outX = to.x - joint.x, outY = to.y - joint.y;
    const double inLength = std::hypot(inX, inY), outLength = std::hypot(outX, outY);
    // The miter is 1 / sin(theta / 2) half-widths long, theta being the angle
    // between the segments: sin(theta / 2) = sqrt((1 + cos(turn)) / 2).
    const double cosTurn = (inX * outX + inY * outY) / (inLength * outLength);
    const double sinHalfTheta = std::sqrt(std::max(0.0, (1 + cosTurn) / 2));
    // Bevelled below the limit; on the limit itself the stroker still mitres.
    if (sinHalfTheta * kMiterLimit < 1 - 1e-9) return halfWidth;
    return halfWidth / sinHalfTheta;
}

bool rectMeets(double minX, double minY, double maxX, double maxY, double grow, const ui::Rect& visible) {
    return maxX + grow >= visible.minX() && minX - grow <= visible.maxX() && maxY + grow >= visible.minY() &&
           minY - grow <= visible.maxY();
}

bool pointMeets(ui::Point p, double grow, const ui::Rect& visible) { return rectMeets(p.x, p.y, p.x, p.y, grow, visible); }

void stroke(ui::GraphicsContext& context, const Line& line) {
    context.setLineWidth(line.width);
    context.setLineCap(ui::LineCap::Butt);
    context.setLineJoin(ui::LineJoin::Miter);
    context.setStrokeColor(line.color);
    context.strokePath();
}

}  // namespace

double reachAtPoint(const Line& line, std::size_t index) {
    const auto& points = line.points;
    const double halfWidth = line.width / 2;
    const ui::Point joint = points[index];
    // Repeated points make zero-length segments, which the stroker skips: the
    // join is between the nearest different points on either side.
    std::optional<ui::Point> before, after;
    for (std::size_t i = index; i-- > 0;)
        if (points[i] != joint) {
            before = points[i];
            break;
        }
    for (std::size_t i = index + 1; i < points.size(); ++i)
        if (points[i] != joint) {
            after = points[i];
            break;
        }
    if (!before || !after) return halfWidth;
    return joinReach(*before, joint, *after, halfWidth);
}

void strokeLine(ui::GraphicsContext& context, const Line& line) {
    if (line.points.empty()) return;
    context.beginPath();
    context.moveToPoint(line.points.front());
    for (const auto& point : line.points) context.addLineToPoint(point);
    stroke(context, line);
}

void strokeLine(ui::GraphicsContext& context, const Line& line, const ui::Rect& visible) {
    const auto& points = line.points;
    if (points.empty()) return;
    const double halfWidth = line.width / 2;
    context.beginPath();
    bool drawing = false;
    double reachAtStart = halfWidth;
    // Segment i runs from point i - 1 to point i; segment 0 is the zero-length
    // one from the first point to itself.
    // Nothing reaches farther than a miter at the limit: a cheap first test
    // that spares most segments the exact one.
    const double farthest = halfWidth * kMiterLimit;
    std::size_t reachKnownFor = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ui::Point from = points[i == 0 ? 0 : i - 1], to = points[i];
        const double minX = std::min(from.x, to.x), minY = std::min(from.y, to.y);
        const double maxX = std::max(from.x, to.x), maxY = std::max(from.y, to.y);
        bool kept = false;
        if (rectMeets(minX, minY, maxX, maxY, farthest, visible)) {
            if (reachKnownFor != i - 1 || i == 0) reachAtStart = reachAtPoint(line, i == 0 ? 0 : i - 1);
            const double reachAtEnd = reachAtPoint(line, i);
            kept = rectMeets(minX, minY, maxX, maxY, halfWidth, visible) || pointMeets(from, reachAtStart, visible) ||
                   pointMeets(to, reachAtEnd, visible);
            reachAtStart = reachAtEnd;
            reachKnownFor = i;
        }
        if (!kept) {
            drawing = false;
            continue;
        }
        if (!drawing) context.moveToPoint(from);
        context.addLineToPoint(to);
        drawing = true;
    }
    stroke(context, line);
}
