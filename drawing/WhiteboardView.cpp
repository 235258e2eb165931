#include "drawing/WhiteboardView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "drawing/LineRenderer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/views/Screen.h"

namespace {

// `rect` (own space of a view whose bounds are `bounds`) grown to whole
// tiles of the grid drawInTiles paints the view in.
ui::Rect roundedOutToTiles(const ui::Rect& rect, const ui::Rect& bounds) {
    const double tile = ui::GraphicsContext::kTileSize / ui::Screen::mainScreen().scale();
    const double left = bounds.minX() + std::floor((rect.minX() - bounds.minX()) / tile) * tile;
    const double top = bounds.minY() + std::floor((rect.minY() - bounds.minY()) / tile) * tile;
    const double right = bounds.minX() + std::ceil((rect.maxX() - bounds.minX()) / tile) * tile;
    const double bottom = bounds.minY() + std::ceil((rect.maxY() - bounds.minY()) / tile) * tile;
    return {left, top, right - left, bottom - top};
}

}  // namespace

WhiteboardView::WhiteboardView(const ui::Rect& frame) : View(frame) {}

ui::Point WhiteboardView::locationOf(const ui::TouchSet& touches) const {
    return touches.anyObject()->locationInView(this);
}

void WhiteboardView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    // A line still in progress is dropped and disappears.
    if (currentLine_) setNeedsDisplay();
    currentLine_ = std::make_shared<Line>();
    currentLine_->color = currentColor_;
    currentLine_->width = static_cast<double>(currentLineWidth_);
    currentLine_->points.push_back(locationOf(touches));
    // A single point paints nothing (butt caps), so there is nothing to damage.
}

void WhiteboardView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!currentLine_) return;
    currentLine_->points.push_back(locationOf(touches));
    setNeedsDisplayForLastSegment(*currentLine_);
}

void WhiteboardView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    if (!currentLine_) return;
    auto finished = std::move(currentLine_);
    lines_.push_back(finished);
    if (auto receiver = delegate()) receiver->didDrawLine(finished);
    // The finished line is drawn where it was drawn in progress, now beneath
    // nothing: the picture does not change.
}

void WhiteboardView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    currentLine_.reset();
    setNeedsDisplay();
}

bool WhiteboardView::undo() {
    setNeedsDisplay();
    if (lines_.empty()) return false;
    lines_.pop_back();
    return true;
}

void WhiteboardView::setNeedsDisplayForLastSegment(const Line& line) {
    // What the new segment paints, and the join at the point before it, which
    // turns from a butt end into a join now.
    const auto& points = line.points;
    const std::size_t last = points.size() - 1, joint = last == 0 ? 0 : last - 1;
    const ui::Point from = points[joint], to = points[last];
    const double halfWidth = line.width / 2, jointReach = reachAtPoint(line, joint);
    const ui::Rect segment = ui::Rect(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x),
                                      std::abs(to.y - from.y))
                                 .insetBy(-halfWidth, -halfWidth);
    const ui::Rect join = ui::Rect(from.x, from.y, 0, 0).insetBy(-jointReach, -jointReach);
    // Each tile is painted whole from its own strokes (see drawRect), so the
    // damage covers whole tiles.
    setNeedsDisplayInRect(roundedOutToTiles(segment.united(join), bounds()));
}

void WhiteboardView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    // Tiles keep a partial repaint pixel-exact; each tile strokes only the
    // segments that can reach it, so a small repaint stays cheap however many
    // points the canvas holds.
    context.drawInTiles(bounds(), [this](ui::GraphicsContext& tile, const ui::Rect& tileRect) {
        for (const auto& line : lines_) drawLine(tile, *line, tileRect);
        if (currentLine_) drawLine(tile, *currentLine_, tileRect);
    });
}

void WhiteboardView::drawLine(ui::GraphicsContext& context, const Line& line, const ui::Rect& visible) {
    strokeLine(context, line, visible);
}

void WhiteboardView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["lines"] = lines_.size();
    into["currentLineWidth"] = currentLineWidth_;
    into["currentColor"] = currentColor_.toString();
    if (currentLine_) into["currentLinePoints"] = currentLine_->points.size();
}
