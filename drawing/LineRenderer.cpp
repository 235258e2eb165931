/*
 * Builds a path from a line's points and strokes it in one call. strokeLine takes the whole
 * polyline, while strokePiece walks one piece run by run and adds just the segments that can paint
 * in the given rectangle. Both finish in the same helper, so width, cap, join and colour agree
 * between them.
 */
#include "drawing/LineRenderer.h"

#include <algorithm>

#include "drawing/LineGeometry.h"
#include "model/Line.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

void stroke(ui::GraphicsContext& context, const Line& line) {
    context.setLineWidth(line.width);
    context.setLineCap(ui::LineCap::Butt);
    context.setLineJoin(ui::LineJoin::Miter);
    context.setStrokeColor(line.color);
    context.strokePath();
}

}  // namespace

void strokeLine(ui::GraphicsContext& context, const Line& line) {
    if (line.points.empty()) return;
    context.beginPath();
    context.moveToPoint(line.points.front());
    for (const auto& point : line.points) context.addLineToPoint(point);
    stroke(context, line);
}

void strokePiece(ui::GraphicsContext& context, const LineGeometry& geometry, const LineGeometry::Piece& piece,
                 const ui::Rect& visible) {
    const auto& points = geometry.line().points;
    context.beginPath();
    bool drawing = false;
    for (std::size_t run = piece.firstSegment / LineGeometry::kSegmentsPerRun;
         run * LineGeometry::kSegmentsPerRun < piece.endSegment; ++run) {
        if (!geometry.runBox(run).meets(visible)) {
            drawing = false;
            continue;
        }
        // The overlap can make a piece begin partway through a run: with firstSegment 255, run 7
        // covers 224 to 255 and just 255 is taken.
        const std::size_t first = std::max(run * LineGeometry::kSegmentsPerRun, piece.firstSegment);
        const std::size_t end = std::min((run + 1) * LineGeometry::kSegmentsPerRun, piece.endSegment);
        for (std::size_t segment = first; segment < end; ++segment) {
            if (!geometry.segmentReaches(piece, segment, visible)) {
                drawing = false;
                continue;
            }
            // After a skipped segment the path restarts here, or a stroke would cross the gap.
            // Neighbouring kept segments stay in one subpath so that their join is drawn.
            if (!drawing) context.moveToPoint(points[segment == 0 ? 0 : segment - 1]);
            context.addLineToPoint(points[segment]);
            drawing = true;
        }
    }
    stroke(context, geometry.line());
}
