#include "drawing/CanvasLines.h"

#include <algorithm>
#include <cmath>

void CanvasLines::setBaseLines(std::vector<std::shared_ptr<const Line>> lines) {
    // The base lines' pieces are the first settled strokes, so every kept
    // tile may hold the old ones beneath the turn's: each is drawn again from
    // the new strokes when it is next shown.
    std::vector<SettledStroke> settled;
    for (const auto& line : lines) {
        const auto geometry = std::make_shared<const LineGeometry>(line);
        for (std::size_t piece = 0; piece < geometry->pieces().size(); ++piece) settled.push_back({geometry, piece});
    }
    const std::size_t baseStrokes = settled.size();
    settled.insert(settled.end(), settled_.begin() + static_cast<std::ptrdiff_t>(baseStrokes_), settled_.end());
    settled_ = std::move(settled);
    baseStrokes_ = baseStrokes;
    settledTiles_.strokesRemovedFrom(0);
    baseLines_ = std::move(lines);
}

std::optional<ui::Rect> CanvasLines::beginLine(const ui::Color& color, double width, ui::Point point) {
    const std::optional<ui::Rect> dropped = dropLineInProgress();
    currentLine_ = std::make_shared<Line>();
    currentLine_->color = color;
    currentLine_->width = width;
    currentLine_->points.push_back(point);
    currentGeometry_ = std::make_shared<LineGeometry>(currentLine_);
    return dropped;
}

std::optional<CanvasLines::Appended> CanvasLines::appendPoint(ui::Point point) {
    if (!currentLine_) return std::nullopt;
    currentLine_->points.push_back(point);
    currentGeometry_->update();
    Appended appended;
    // A new piece settles the one before it, and paints over its end.
    const std::size_t pieces = currentGeometry_->pieces().size();
    if (settledOfCurrent_ + 1 < pieces) {
        settleLineInProgressUpTo(settledOfCurrent_ + 1);
        appended.newPieceOverlap = currentGeometry_->overlapBounds(pieces - 1);
    }
    // What the new segment paints, and the join at the point before it.
    const auto& points = currentLine_->points;
    const std::size_t last = points.size() - 1, joint = last == 0 ? 0 : last - 1;
    const ui::Point from = points[joint], to = points[last];
    const double halfWidth = currentLine_->width / 2, jointReach = currentGeometry_->reachAt(joint);
    const ui::Rect segment =
        ui::Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y))
            .insetBy(-halfWidth, -halfWidth);
    const ui::Rect join = ui::Rect(from.x, from.y, 0, 0).insetBy(-jointReach, -jointReach);
    appended.lastSegment = segment.united(join);
    return appended;
}

std::shared_ptr<Line> CanvasLines::finishLine() {
    if (!currentLine_) return nullptr;
    settleLineInProgressUpTo(currentGeometry_->pieces().size());
    settledOfCurrent_ = 0;
    auto finished = std::move(currentLine_);
    lines_.push_back(finished);
    finishedGeometry_.push_back(std::move(currentGeometry_));
    return finished;
}

std::optional<ui::Rect> CanvasLines::dropLineInProgress() {
    if (!currentLine_) return std::nullopt;
    const ui::Rect painted = currentGeometry_->bounds();
    unsettleLineInProgress();
    currentLine_.reset();
    currentGeometry_.reset();
    return painted;
}

std::optional<ui::Rect> CanvasLines::removeLastLine() {
    if (lines_.empty()) return std::nullopt;
    // The kept tiles where the removed line painted go back to their pixels
    // from before it. The settled pieces of a line in progress lie above it,
    // so they go first and come back after it.
    const ui::Rect painted = finishedGeometry_.back()->bounds();
    const std::size_t removedPieces = finishedGeometry_.back()->pieces().size();
    const std::size_t currentSettled = settledOfCurrent_;
    unsettleLineInProgress();
    settled_.resize(settled_.size() - removedPieces);
    settledTiles_.strokesRemovedFrom(settled_.size());
    settleLineInProgressUpTo(currentSettled);
    lines_.pop_back();
    finishedGeometry_.pop_back();
    return painted;
}

void CanvasLines::copySettledInto(ui::GraphicsContext& tile, const ui::Rect& tileRect,
                                  const SettledStrokeTiles::DrawStroke& drawStroke) {
    settledTiles_.copyInto(tile, tileRect, settled_, drawStroke);
}

void CanvasLines::unsettleLineInProgress() {
    settled_.resize(settled_.size() - settledOfCurrent_);
    settledTiles_.strokesRemovedFrom(settled_.size());
    settledOfCurrent_ = 0;
}

void CanvasLines::settleLineInProgressUpTo(std::size_t end) {
    while (settledOfCurrent_ < end) settled_.push_back({currentGeometry_, settledOfCurrent_++});
}
