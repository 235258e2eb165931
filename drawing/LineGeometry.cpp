#include "drawing/LineGeometry.h"

#include <algorithm>
#include <cmath>

#include "model/Line.h"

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

// The box of the segment from `from` to `to` grown by `grow`.
Extent segmentBox(ui::Point from, ui::Point to, double grow) {
    return {std::min(from.x, to.x) - grow, std::min(from.y, to.y) - grow, std::max(from.x, to.x) + grow,
            std::max(from.y, to.y) + grow};
}

}  // namespace

Extent Extent::united(const Extent& o) const {
    return {std::min(minX, o.minX), std::min(minY, o.minY), std::max(maxX, o.maxX), std::max(maxY, o.maxY)};
}

bool Extent::meets(const ui::Rect& visible) const {
    return maxX >= visible.minX() && minX <= visible.maxX() && maxY >= visible.minY() && minY <= visible.maxY();
}

LineGeometry::LineGeometry(std::shared_ptr<const Line> line) : line_(std::move(line)) { update(); }

void LineGeometry::update() {
    const std::size_t known = reach_.size(), count = line_->points.size();
    if (count == known) return;
    std::size_t firstChanged = known;
    for (std::size_t point = known; point < count; ++point) firstChanged = std::min(firstChanged, takeInPoint(point));
    // A point's reach bears on the segments on both sides of it.
    runBoxes_.resize((count + kSegmentsPerRun - 1) / kSegmentsPerRun);
    for (std::size_t run = firstChanged / kSegmentsPerRun; run < runBoxes_.size(); ++run) updateRunBox(run);
}

std::size_t LineGeometry::takeInPoint(std::size_t point) {
    const auto& points = line_->points;
    const double halfWidth = line_->width / 2;
    // The last point is an end.
    reach_.push_back(halfWidth);
    if (point == 0 || points[point] == points[point - 1]) return point;
    // The points just before, all at one place, now turn at a join towards
    // this one. Repeated points make zero-length segments, which the stroker
    // skips: the join is between the nearest different points on either side.
    const ui::Point joint = points[point - 1];
    std::size_t start = point - 1;
    while (start > 0 && points[start - 1] == joint) --start;
    const double reach = start == 0 ? halfWidth : joinReach(points[start - 1], joint, points[point], halfWidth);
    std::fill(reach_.begin() + static_cast<std::ptrdiff_t>(start), reach_.begin() + static_cast<std::ptrdiff_t>(point),
              reach);
    return start;
}

void LineGeometry::updateRunBox(std::size_t run) {
    const auto& points = line_->points;
    const double halfWidth = line_->width / 2;
    const std::size_t first = run * kSegmentsPerRun, end = std::min(first + kSegmentsPerRun, reach_.size());
    Extent box = Extent::around(points[first], reach_[first]);
    for (std::size_t segment = first; segment < end; ++segment) {
        const std::size_t start = segment == 0 ? 0 : segment - 1;
        box = box.united(segmentBox(points[start], points[segment], halfWidth))
                  .united(Extent::around(points[start], reach_[start]))
                  .united(Extent::around(points[segment], reach_[segment]));
    }
    runBoxes_[run] = box;
}

bool LineGeometry::segmentReaches(std::size_t segment, const ui::Rect& visible) const {
    const auto& points = line_->points;
    const double halfWidth = line_->width / 2;
    const std::size_t start = segment == 0 ? 0 : segment - 1;
    const ui::Point from = points[start], to = points[segment];
    // Nothing reaches farther than a miter at the limit: a cheap first test
    // that spares most segments the exact one.
    if (!segmentBox(from, to, halfWidth * kMiterLimit).meets(visible)) return false;
    return segmentBox(from, to, halfWidth).meets(visible) || Extent::around(from, reach_[start]).meets(visible) ||
           Extent::around(to, reach_[segment]).meets(visible);
}

bool LineGeometry::reaches(const ui::Rect& visible) const {
    return std::any_of(runBoxes_.begin(), runBoxes_.end(), [&](const Extent& box) { return box.meets(visible); });
}

ui::Rect LineGeometry::bounds() const {
    if (runBoxes_.empty()) return {};
    Extent all = runBoxes_.front();
    for (const auto& box : runBoxes_) all = all.united(box);
    return {all.minX, all.minY, all.maxX - all.minX, all.maxY - all.minY};
}
