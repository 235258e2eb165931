#pragma once

namespace ui {
class GraphicsContext;
}
class Line;

// Strokes one line into `context`, in the context's user space: a polyline
// from the first point through every point (the first segment has zero
// length), in the line's colour and width, with the context's caps and joins
// (butt and miter by default, so a one-point line paints nothing).
void strokeLine(ui::GraphicsContext& context, const Line& line);
