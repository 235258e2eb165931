#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

class Line;

// A closed box by its edges, kept as computed: growing a box of points by a
// reach gives edges that a test against a rectangle can compare exactly.
struct Extent {
    double minX, minY, maxX, maxY;

    // The box around `p` grown by `grow` on every side.
    static Extent around(ui::Point p, double grow) { return {p.x - grow, p.y - grow, p.x + grow, p.y + grow}; }
    Extent united(const Extent& o) const;
    // Whether it meets `visible`, edges touching included.
    bool meets(const ui::Rect& visible) const;
};

// How the canvas strokes a line, and what each part of it reaches, kept so
// that a tile finds the few segments that can paint in it without looking at
// every point. A line only grows, so the geometry follows it as points are
// appended (`update`). All in the line's space (the canvas's own space).
//
// Segment i runs from point i - 1 to point i; segment 0 is the zero-length
// one from the first point to itself.
//
// A line of an opaque colour is stroked in pieces of kSegmentsPerPiece
// segments, each its own stroke, so that the part of a long line in
// progress that no longer changes can be kept as pixels (see
// SettledStrokeTiles) and a move strokes at most one piece. Each piece after
// the first begins a little before the end of the one before it (at least
// one segment, at least kPieceOverlap points of length), so the join there
// is drawn and where the pieces' butt ends meet each lies inside the other's
// stroke. Painted twice, that overlap would show in a translucent colour, so
// a translucent line is one piece however long.
class LineGeometry {
public:
    static constexpr std::size_t kSegmentsPerRun = 32;
    static constexpr std::size_t kSegmentsPerPiece = 8 * kSegmentsPerRun;
    static constexpr double kPieceOverlap = 2;

    // One stroke of the line: segments `firstSegment` up to `endSegment`
    // (not included), the path beginning at point firstSegment - 1 (at
    // point 0 for the first piece).
    struct Piece {
        std::size_t firstSegment;
        std::size_t endSegment;
        // Points before this one are at the piece's first point, and points
        // from `tailStart` on at its last point: the piece's ends, where the
        // stroke reaches half the width (a butt end), whatever the line does
        // beyond them.
        std::size_t headEnd;
        std::size_t tailStart = std::numeric_limits<std::size_t>::max();

        // Where the piece's path begins.
        std::size_t firstPoint() const { return firstSegment == 0 ? 0 : firstSegment - 1; }
    };

    explicit LineGeometry(std::shared_ptr<const Line> line);

    // Takes in the points appended to the line since the last call.
    void update();

    const Line& line() const { return *line_; }
    std::size_t segmentCount() const { return reach_.size(); }
    const std::vector<Piece>& pieces() const { return pieces_; }

    // How far the whole line's stroke reaches around point `index`: half the
    // width at an end or a bevelled turn, the miter's length at a mitred turn.
    double reachAt(std::size_t index) const { return reach_[index]; }
    // Whether segment `segment` of `piece` can paint inside `visible`: it
    // comes within half the width of it, or either end comes within that
    // end's reach in the piece.
    bool segmentReaches(const Piece& piece, std::size_t segment, const ui::Rect& visible) const;
    // Whether anything of `piece` can paint inside `visible`.
    bool pieceReaches(const Piece& piece, const ui::Rect& visible) const;

    // Holds all that the segments of run `run` (kSegmentsPerRun of them,
    // from run * kSegmentsPerRun on) can paint.
    const Extent& runBox(std::size_t run) const { return runBoxes_[run]; }
    // Holds all that the stroke can paint; empty for a line without points.
    ui::Rect bounds() const;
    // Holds what the segments of piece `index` before its own first segment
    // (the overlap with the piece before) can paint.
    ui::Rect overlapBounds(std::size_t index) const;

private:
    // Takes in the reach of point `point`, the next one appended, and sets
    // again that of the points before it that it changes. Returns the first
    // point whose reach it set.
    std::size_t takeInPoint(std::size_t point);
    void updateRunBox(std::size_t run);
    // Begins a piece, with segment `ownFirst` its first of its own, and ends
    // the one before.
    void beginPiece(std::size_t ownFirst);
    double reachInPiece(const Piece& piece, std::size_t point) const;

    std::shared_ptr<const Line> line_;
    std::vector<double> reach_;
    std::vector<Extent> runBoxes_;
    std::vector<Piece> pieces_;
};
