#include "drawing/WhiteboardView.h"

#include <nlohmann/json.hpp>

#include "drawing/LineRenderer.h"

WhiteboardView::WhiteboardView(const ui::Rect& frame) : View(frame) {
    // Tiles keep a partial repaint of antialiased strokes pixel-exact.
    setDrawsInTiles(true);
}

ui::Point WhiteboardView::locationOf(const ui::TouchSet& touches) const {
    return touches.anyObject()->locationInView(this);
}

void WhiteboardView::setNeedsDisplayIn(const std::optional<ui::Rect>& rect) {
    if (rect) setNeedsDisplayInRect(*rect);
}

void WhiteboardView::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    // A line still in progress is dropped and disappears; the new one's
    // single point paints nothing yet.
    setNeedsDisplayIn(lines_.beginLine(currentColor_, static_cast<double>(currentLineWidth_), locationOf(touches)));
}

void WhiteboardView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    const auto appended = lines_.appendPoint(locationOf(touches));
    if (!appended) return;
    setNeedsDisplayIn(appended->newPieceOverlap);
    setNeedsDisplayInRect(appended->lastSegment);
}

void WhiteboardView::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    // The finished line is drawn where it was drawn in progress, now beneath
    // nothing: the picture does not change.
    const auto finished = lines_.finishLine();
    if (!finished) return;
    if (auto receiver = delegate()) receiver->didDrawLine(finished);
}

void WhiteboardView::setBaseLines(std::vector<std::shared_ptr<const Line>> lines) {
    lines_.setBaseLines(std::move(lines));
    setNeedsDisplay();
}

void WhiteboardView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    setNeedsDisplayIn(lines_.dropLineInProgress());
}

bool WhiteboardView::undo() {
    // Only what the removed line painted changes.
    const auto removed = lines_.removeLastLine();
    if (!removed) {
        setNeedsDisplay();
        return false;
    }
    setNeedsDisplayInRect(*removed);
    return true;
}

void WhiteboardView::drawRect(ui::GraphicsContext& context, const ui::Rect& dirtyRect) {
    // Each tile strokes only the segments that can reach it: the rest of a
    // path could change the tile's pixels, and a small repaint stays cheap
    // however many points the canvas holds.
    const auto drawSettled = [&](ui::GraphicsContext& into, const SettledStroke& stroke) {
        drawLine(into, *stroke.line, stroke.piece, dirtyRect);
    };
    if (context.tilePlace())
        lines_.copySettledInto(context, dirtyRect, drawSettled);
    else
        for (const auto& stroke : lines_.settled()) drawSettled(context, stroke);
    if (const LineGeometry* current = lines_.currentGeometry())
        drawLine(context, *current, current->pieces().size() - 1, dirtyRect);
}

void WhiteboardView::drawLine(ui::GraphicsContext& context, const LineGeometry& line, std::size_t piece,
                              const ui::Rect& visible) {
    strokePiece(context, line, line.pieces()[piece], visible);
}

void WhiteboardView::describe(nlohmann::ordered_json& into) const {
    View::describe(into);
    into["lines"] = lines().size();
    if (!baseLines().empty()) into["baseLines"] = baseLines().size();
    into["currentLineWidth"] = currentLineWidth_;
    into["currentColor"] = currentColor_.toString();
    if (currentLine()) into["currentLinePoints"] = currentLine()->points.size();
}
