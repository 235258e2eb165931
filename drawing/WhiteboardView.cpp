#include "drawing/WhiteboardView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "drawing/LineRenderer.h"

WhiteboardView::WhiteboardView(const ui::Rect& frame) : View(frame) {
    // Tiles keep a partial repaint of antialiased strokes pixel-exact.
    setDrawsInTiles(true);
}

ui::Point WhiteboardView::locationOf(const ui::TouchSet& touches) const {
    return touches.anyObject()->locationInView(this);
}

void WhiteboardView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    // A line still in progress is dropped and disappears.
    dropLineInProgress();
    currentLine_ = std::make_shared<Line>();
    currentLine_->color = currentColor_;
    currentLine_->width = static_cast<double>(currentLineWidth_);
    currentLine_->points.push_back(locationOf(touches));
    currentGeometry_ = std::make_shared<LineGeometry>(currentLine_);
    // A single point paints nothing (butt caps), so there is nothing to damage.
}

void WhiteboardView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!currentLine_) return;
    currentLine_->points.push_back(locationOf(touches));
    currentGeometry_->update();
    // A new piece settles the one before it, and paints over its end.
    const std::size_t pieces = currentGeometry_->pieces().size();
    if (settledOfCurrent_ + 1 < pieces) {
        settled_.push_back({currentGeometry_, settledOfCurrent_++});
        setNeedsDisplayInRect(currentGeometry_->overlapBounds(pieces - 1));
    }
    setNeedsDisplayForLastSegment();
}

void WhiteboardView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    if (!currentLine_) return;
    while (settledOfCurrent_ < currentGeometry_->pieces().size()) settled_.push_back({currentGeometry_, settledOfCurrent_++});
    settledOfCurrent_ = 0;
    auto finished = std::move(currentLine_);
    lines_.push_back(finished);
    finishedGeometry_.push_back(std::move(currentGeometry_));
    if (auto receiver = delegate()) receiver->didDrawLine(finished);
    // The finished line is drawn where it was drawn in progress, now beneath
    // nothing: the picture does not change. Each kept tile takes its last
    // piece in when it is next drawn, by the same stroke.
}

void WhiteboardView::setBaseLines(std::vector<std::shared_ptr<const Line>> lines) {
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
    setNeedsDisplay();
}

void WhiteboardView::touchesCancelled(const ui::TouchSet&, const ui::Event*) { dropLineInProgress(); }

void WhiteboardView::unsettleLineInProgress() {
    settled_.resize(settled_.size() - settledOfCurrent_);
    settledTiles_.strokesRemovedFrom(settled_.size());
    settledOfCurrent_ = 0;
}

void WhiteboardView::dropLineInProgress() {
    if (!currentLine_) return;
    setNeedsDisplayInRect(currentGeometry_->bounds());
    unsettleLineInProgress();
    currentLine_.reset();
    currentGeometry_.reset();
}

bool WhiteboardView::undo() {
    if (lines_.empty()) {
        setNeedsDisplay();
        return false;
    }
    // Only what the removed line painted changes; the kept tiles there go
    // back to their pixels from before it. The settled pieces of a line in
    // progress lie above it, so they go first and come back after it.
    const std::shared_ptr<const LineGeometry> removed = finishedGeometry_.back();
    setNeedsDisplayInRect(removed->bounds());
    const std::size_t currentSettled = settledOfCurrent_;
    unsettleLineInProgress();
    settled_.resize(settled_.size() - removed->pieces().size());
    settledTiles_.strokesRemovedFrom(settled_.size());
    while (settledOfCurrent_ < currentSettled) settled_.push_back({currentGeometry_, settledOfCurrent_++});
    lines_.pop_back();
    finishedGeometry_.pop_back();
    return true;
}

void WhiteboardView::setNeedsDisplayForLastSegment() {
    // What the new segment paints, and the join at the point before it, which
    // turns from a butt end into a join now.
    const auto& points = currentLine_->points;
    const std::size_t last = points.size() - 1, joint = last == 0 ? 0 : last - 1;
    const ui::Point from = points[joint], to = points[last];
    const double halfWidth = currentLine_->width / 2, jointReach = currentGeometry_->reachAt(joint);
    const ui::Rect segment = ui::Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                                      std::abs(to.y - from.y))
                                 .insetBy(-halfWidth, -halfWidth);
    const ui::Rect join = ui::Rect(from.x, from.y, 0, 0).insetBy(-jointReach, -jointReach);
    setNeedsDisplayInRect(segment.united(join));
}

void WhiteboardView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    // Each tile strokes only the segments that can reach it: the rest of a
    // path could change the tile's pixels, and a small repaint stays cheap
    // however many points the canvas holds.
    const auto drawSettled = [&](ui::GraphicsContext& into, const SettledStroke& stroke) {
        drawLine(into, *stroke.line, stroke.piece, dirtyRect);
    };
    if (context.tilePlace())
        settledTiles_.copyInto(context, dirtyRect, settled_, drawSettled);
    else
        for (const auto& stroke : settled_) drawSettled(context, stroke);
    if (currentGeometry_) drawLine(context, *currentGeometry_, currentGeometry_->pieces().size() - 1, dirtyRect);
}

void WhiteboardView::drawLine(ui::GraphicsContext& context, const LineGeometry& line, std::size_t piece,
                              const ui::Rect& visible) {
    strokePiece(context, line, line.pieces()[piece], visible);
}

void WhiteboardView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["lines"] = lines_.size();
    if (!baseLines_.empty()) into["baseLines"] = baseLines_.size();
    into["currentLineWidth"] = currentLineWidth_;
    into["currentColor"] = currentColor_.toString();
    if (currentLine_) into["currentLinePoints"] = currentLine_->points.size();
}
