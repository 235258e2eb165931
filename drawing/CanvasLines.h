#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "drawing/LineGeometry.h"
#include "drawing/SettledStrokeTiles.h"
#include "model/Line.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

// The lines of the canvas, kept in step: the base lines of a shared sketch,
// the turn's finished lines oldest first, the line in progress, the geometry
// of each, the settled strokes (every piece of the base and finished lines
// and of the line in progress but its last) and the kept tiles of those
// strokes. Each change is one call that updates them all and says which
// rectangles (the canvas's own space) it changed; the canvas damages them
// and paints what it reads here. It paints nothing itself but through its
// kept tiles.
class CanvasLines {
public:
    // What appending a point to the line in progress changed.
    struct Appended {
        // The overlap of a new piece with the piece before it, which this
        // point settled: the new piece paints over its end.
        std::optional<ui::Rect> newPieceOverlap;
        // The new segment with its butt end, and the join at the point
        // before it, which turns from a butt end into a join.
        ui::Rect lastSegment;
    };

    const std::vector<std::shared_ptr<const Line>>& baseLines() const { return baseLines_; }
    // Replaces the base lines, whose pieces are the first settled strokes:
    // every kept tile drops its strokes, so the whole canvas changes. They
    // must not change while held here.
    void setBaseLines(std::vector<std::shared_ptr<const Line>> lines);

    const std::vector<std::shared_ptr<Line>>& lines() const { return lines_; }
    // The geometry of each of lines(), in the same order.
    const std::vector<std::shared_ptr<const LineGeometry>>& finishedGeometry() const { return finishedGeometry_; }
    const std::shared_ptr<Line>& currentLine() const { return currentLine_; }
    // Absent without a line in progress.
    const LineGeometry* currentGeometry() const { return currentGeometry_.get(); }
    // The base lines' pieces, the finished lines', then those of the line in
    // progress but its last, oldest first.
    const std::vector<SettledStroke>& settled() const { return settled_; }

    // Begins a line of one point, dropping a line still in progress first;
    // returns what the dropped line painted. A single point paints nothing
    // (butt caps), so the new line changes nothing yet.
    std::optional<ui::Rect> beginLine(const ui::Color& color, double width, ui::Point point);
    // Appends `point` to the line in progress; nothing without one.
    std::optional<Appended> appendPoint(ui::Point point);
    // Makes the line in progress the last finished line and returns it; null
    // without one. No pixel changes: its last piece moves from being drawn on
    // top into the kept tiles, by the same stroke.
    std::shared_ptr<Line> finishLine();
    // Drops the line in progress; returns what it painted, nothing without one.
    std::optional<ui::Rect> dropLineInProgress();
    // Removes the last finished line, keeping the line in progress; returns
    // what it painted, nothing when there was none (base lines are not
    // among them).
    std::optional<ui::Rect> removeLastLine();

    // Sets the pixels of the tile `tile` draws (a drawInTiles tile context,
    // `tileRect` its rectangle) to those of the settled strokes, drawing
    // those its kept tile lacks with `drawStroke`.
    void copySettledInto(ui::GraphicsContext& tile, const ui::Rect& tileRect,
                         const SettledStrokeTiles::DrawStroke& drawStroke);

private:
    // Takes the settled strokes of the line in progress out of settled_.
    void unsettleLineInProgress();
    // Settles the pieces of the line in progress before piece `end`.
    void settleLineInProgressUpTo(std::size_t end);

    std::vector<std::shared_ptr<const Line>> baseLines_;
    std::vector<std::shared_ptr<Line>> lines_;
    std::vector<std::shared_ptr<const LineGeometry>> finishedGeometry_;
    std::shared_ptr<Line> currentLine_;
    std::shared_ptr<LineGeometry> currentGeometry_;
    std::vector<SettledStroke> settled_;
    // How many of settled_ are the base lines' (first) and the line in
    // progress's (last).
    std::size_t baseStrokes_ = 0;
    std::size_t settledOfCurrent_ = 0;
    SettledStrokeTiles settledTiles_;
};
