#pragma once

#include <cstddef>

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

// The same, leaving out the segments that cannot paint inside `visible`
// (user space), so a long line costs little where only a corner of it shows.
// A segment is kept when it comes within half the width of `visible`, or
// either end comes within that end's reach (see reachAtPoint).
void strokeLine(ui::GraphicsContext& context, const Line& line, const ui::Rect& visible);

// How far the stroke reaches around point `index` of `line`: half the width
// at an end or a bevelled turn, the miter's length at a mitred turn.
double reachAtPoint(const Line& line, std::size_t index);
