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

double distance(ui::Point a, ui::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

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
    const auto& points = line_->points;
    const std::size_t known = reach_.size(), count = points.size();
    if (count == known) return;
    const bool inPieces = line_->color.alpha() >= 1;
    std::size_t firstChanged = known;
    for (std::size_t point = known; point < count; ++point) {
        if (point == 0)
            pieces_.push_back({0, 0, 0});
        else if (inPieces && point % kSegmentsPerPiece == 0)
            beginPiece(point);
        Piece& piece = pieces_.back();
        piece.endSegment = point + 1;
        if (piece.headEnd == point && points[point] == points[piece.firstPoint()])
            piece.headEnd = point + 1;
        firstChanged = std::min(firstChanged, takeInPoint(point));
    }
    // A point's reach bears on the segments on both sides of it.
    runBoxes_.resize((count + kSegmentsPerRun - 1) / kSegmentsPerRun);
    for (std::size_t run = firstChanged / kSegmentsPerRun; run < runBoxes_.size(); ++run) updateRunBox(run);
}

void LineGeometry::beginPiece(std::size_t ownFirst) {
    const auto& points = line_->points;
    // The piece before ends at the point before `ownFirst`, and so do the
    // points just before it at the same place.
    Piece& previous = pieces_.back();
    const std::size_t previousStart = previous.firstPoint();
    std::size_t tailStart = ownFirst - 1;
    while (tailStart > previousStart && points[tailStart - 1] == points[ownFirst - 1]) --tailStart;
    previous.tailStart = tailStart;
    // Back over at least one segment and kPieceOverlap points of length.
    std::size_t start = ownFirst - 2;
    double overlap = distance(points[start], points[start + 1]);
    while (start > 0 && overlap < kPieceOverlap) {
        --start;
        overlap += distance(points[start], points[start + 1]);
    }
    Piece piece{start + 1, ownFirst, start};
    while (piece.headEnd < ownFirst && points[piece.headEnd] == points[start]) ++piece.headEnd;
    pieces_.push_back(piece);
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

double LineGeometry::reachInPiece(const Piece& piece, std::size_t point) const {
    return point < piece.headEnd || point >= piece.tailStart ? line_->width / 2 : reach_[point];
}

bool LineGeometry::segmentReaches(const Piece& piece, std::size_t segment, const ui::Rect& visible) const {
    const auto& points = line_->points;
    const double halfWidth = line_->width / 2;
    const std::size_t start = segment == 0 ? 0 : segment - 1;
    const ui::Point from = points[start], to = points[segment];
    // Nothing reaches farther than a miter at the limit: a cheap first test
    // that spares most segments the exact one.
    if (!segmentBox(from, to, halfWidth * kMiterLimit).meets(visible)) return false;
    return segmentBox(from, to, halfWidth).meets(visible) ||
           Extent::around(from, reachInPiece(piece, start)).meets(visible) ||
           Extent::around(to, reachInPiece(piece, segment)).meets(visible);
}

bool LineGeometry::pieceReaches(const Piece& piece, const ui::Rect& visible) const {
    for (std::size_t run = piece.firstSegment / kSegmentsPerRun; run * kSegmentsPerRun < piece.endSegment; ++run)
        if (runBoxes_[run].meets(visible)) return true;
    return false;
}

ui::Rect LineGeometry::bounds() const {
    if (runBoxes_.empty()) return {};
    Extent all = runBoxes_.front();
    for (const auto& box : runBoxes_) all = all.united(box);
    return {all.minX, all.minY, all.maxX - all.minX, all.maxY - all.minY};
}

ui::Rect LineGeometry::overlapBounds(std::size_t index) const {
    const auto& points = line_->points;
    const Piece& piece = pieces_[index];
    const std::size_t ownFirst = index * kSegmentsPerPiece;
    if (index == 0 || piece.firstSegment >= ownFirst) return {};
    Extent all = Extent::around(points[piece.firstPoint()], reach_[piece.firstPoint()]);
    for (std::size_t segment = piece.firstSegment; segment < ownFirst; ++segment)
        all = all.united(segmentBox(points[segment - 1], points[segment], line_->width / 2))
                  .united(Extent::around(points[segment], reach_[segment]));
    return {all.minX, all.minY, all.maxX - all.minX, all.maxY - all.minY};
}
