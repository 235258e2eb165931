#pragma once

#include <cstddef>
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

// What a line's stroke reaches, kept so that a tile finds the few segments
// that can paint in it without looking at every point: how far the stroke
// reaches around each point, and for each run of kSegmentsPerRun segments a
// box holding everything those segments can paint. A line only grows, so the
// geometry follows it as points are appended (`update`). All in the line's
// space (the canvas's own space, points).
//
// Segment i runs from point i - 1 to point i; segment 0 is the zero-length
// one from the first point to itself.
class LineGeometry {
public:
    static constexpr std::size_t kSegmentsPerRun = 32;

    explicit LineGeometry(std::shared_ptr<const Line> line);

    // Takes in the points appended to the line since the last call.
    void update();

    const Line& line() const { return *line_; }
    std::size_t segmentCount() const { return reach_.size(); }

    // How far the stroke reaches around point `index`: half the width at an
    // end or a bevelled turn, the miter's length at a mitred turn.
    double reachAt(std::size_t index) const { return reach_[index]; }
    // Whether segment `segment` can paint inside `visible`: it comes within
    // half the width of it, or either end comes within that end's reach.
    bool segmentReaches(std::size_t segment, const ui::Rect& visible) const;

    std::size_t runCount() const { return runBoxes_.size(); }
    // Holds all that the segments of run `run` can paint.
    const Extent& runBox(std::size_t run) const { return runBoxes_[run]; }
    // Holds all that the stroke can paint; empty for a line without points.
    ui::Rect bounds() const;
    // Whether the stroke can paint inside `visible`.
    bool reaches(const ui::Rect& visible) const;

private:
    // Takes in the reach of point `point`, the next one appended, and sets
    // again that of the points before it that it changes. Returns the first
    // point whose reach it set.
    std::size_t takeInPoint(std::size_t point);
    void updateRunBox(std::size_t run);

    std::shared_ptr<const Line> line_;
    std::vector<double> reach_;
    std::vector<Extent> runBoxes_;
};
