#pragma once

#include "drawing/LineGeometry.h"
#include "platform/core/Geometry.h"

namespace ui {
class GraphicsContext;
}
class Line;

// Strokes one line into `context`, in the context's user space: a polyline
// from the first point through every point (the first segment has zero
// length), in the line's colour and width, with butt caps and miter joins
// (limit 10), so a one-point line paints nothing.
void strokeLine(ui::GraphicsContext& context, const Line& line);

// Strokes one piece of a line (see LineGeometry) the same way, leaving out
// the segments that cannot paint inside `visible` (user space; see
// LineGeometry::segmentReaches), so a long line costs little where only a
// corner of it shows. Runs of segments whose box misses `visible` are passed
// over whole.
void strokePiece(ui::GraphicsContext& context, const LineGeometry& geometry, const LineGeometry::Piece& piece,
                 const ui::Rect& visible);
